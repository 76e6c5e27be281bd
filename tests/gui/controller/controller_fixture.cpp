// DialogControllerTest's fixture and steps.
#include "controller_fixture.h"

#include <sys/stat.h>

namespace tabweld::gui::test {

DialogControllerTest::DialogControllerTest() {
    ::mkdir(dir.path("bin").c_str(), 0755);
    // No program file is created here; the tests expect the engine beside it, at bin/TABWELD.
    controller = std::make_unique<DialogController>(view, folders, dir.path("bin/TABWELDGUI"));
    // This runs before a derived fixture's constructor, so DialogControllerRunTest installs its
    // engine after the dialog is initialised.
    controller->OnInitDialog();
}

std::string DialogControllerTest::writeFile(std::string_view name, std::string_view bytes) {
    const std::string path = dir.path(name);
    tabweld::testing::writeFile(path, bytes);
    return path;
}

// A stub is enough, since the tests play the engine's run themselves.
void DialogControllerTest::installEngine() { writeFile("bin/TABWELD", "#!/bin/sh\n"); }

void DialogControllerTest::loadFiles(std::string_view baseHeader, std::string_view masterHeader) {
    // The file is written before the controller is given its path.
    controller->OnChangeBasePath(writeFile("base.csv", baseHeader));
    controller->OnChangeMasterPath(writeFile("master.csv", masterHeader));
}

// Rows count from 0: with headers "code,name,qty" and "id,product,price", {0} and {1} pair code
// with product. The selections go in first because the click handlers take no rows.
void DialogControllerTest::pairKeys(std::vector<int> baseRows, std::vector<int> masterRows,
                                    bool set) {
    view.select(ColumnList::Base, std::move(baseRows));
    view.select(ColumnList::Master, std::move(masterRows));
    if (set)
        controller->OnKeySet();
    else
        controller->OnKeyClear();
}

void DialogControllerTest::addOutput(ColumnList list, std::vector<int> rows) {
    view.select(list, std::move(rows));
    if (list == ColumnList::Base)
        controller->OnBaseToOutput();
    else
        controller->OnMasterToOutput();
}

}  // namespace tabweld::gui::test
