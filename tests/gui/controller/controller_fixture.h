// DialogControllerTest: a DialogController over a FakeView, started from a
// program directory of its own in a scratch directory (where a run finds an
// engine file when the test puts one there), with a folder store in memory;
// and the steps the tests take on it.
#pragma once

#include "case_name.h"
#include "dialog_controller.h"
#include "fake_view.h"
#include "memory_folder_store.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tabweld::gui::test {

// The key mark of a column that is no key, as shown: U+3000.
inline const std::string blankShown = "\u3000";

// What the command line box shows with nothing chosen.
inline const std::string emptyCommandLine = "TABWELD \"\" \"\" \"\" \"()()\" \"[]\"";

class DialogControllerTest : public ::testing::Test {
protected:
    DialogControllerTest();

    // A file of the scratch directory with `bytes` in it; returns its path.
    std::string writeFile(std::string_view name, std::string_view bytes);
    // The dialog program's directory, ending in a slash.
    std::string programDirectory() const { return dir.path("bin/"); }
    // Puts an engine file into the program's directory.
    void installEngine();
    // Loads a base and a master file with the given header lines by typing
    // their paths.
    void loadFiles(std::string_view baseHeader, std::string_view masterHeader);
    // Selects `baseRows` and `masterRows` and clicks key set (or release).
    void pairKeys(std::vector<int> baseRows, std::vector<int> masterRows, bool set = true);
    // Selects `rows` of a column list and clicks its "出力項目に設定".
    void addOutput(ColumnList list, std::vector<int> rows);
    const DialogState& state() const { return controller->state(); }

    tabweld::testing::ScratchDir dir;
    FakeView view;
    MemoryFolderStore folders;
    std::unique_ptr<DialogController> controller;
};

// A fixture of these tests run over a table of cases.
template <typename Case, typename Fixture = DialogControllerTest>
class WithCases : public Fixture, public ::testing::WithParamInterface<Case> {};

}  // namespace tabweld::gui::test
