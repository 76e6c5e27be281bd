// DialogDriver: a main dialog with scripted prompts and a folder store in
// memory, and the small steps the tests take on it through its controls:
// typing paths, selecting rows, clicking buttons, reading rows and the
// command line, waiting for a run to end.
#pragma once

#include "column_list_view.h"
#include "memory_folder_store.h"
#include "resource.h"
#include "scripted_prompts.h"
#include "tabweldgui_dialog.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <initializer_list>
#include <memory>

namespace tabweld::gui::test {

class DialogDriver {
public:
    // `programPath`: where the dialog program pretends to run from.
    // `folders`: where it keeps the folder last browsed (default: memory).
    explicit DialogDriver(const QString& programPath = QString(), FolderStore* folders = nullptr);

    ScriptedPrompts prompts;
    MemoryFolderStore memoryFolders;
    std::unique_ptr<CTABWELDGUIDlg> dialog;
    QTemporaryDir dir;

    DialogState& state() { return dialog->state(); }
    QWidget* control(int id) const { return dialog->control(id); }
    ColumnListView* list(int id) const;
    QLineEdit* edit(int id) const;

    // Writes `bytes` into a file of the temporary directory; returns its path.
    QString writeFile(const QString& name, const QByteArray& bytes);
    // Clicks the button with the given ID.
    void click(int id);
    // Replaces the text of a path edit as typing would.
    void type(int id, const QString& text);
    // Makes exactly `rows` (0-based) the selected rows of a list.
    void select(int id, std::initializer_list<int> rows);
    // The three cells of a row.
    QStringList row(int id, int row) const;
    // The marks (second column) of every row of a list.
    QStringList marks(int id) const;
    QString commandLine() const;
    // Waits (bounded by a generous timeout) until a run has ended and its
    // output has been shown; false when it did not.
    bool waitForRunEnd();
    // Drags `uriList` (text/uri-list) from outside onto the middle of
    // `onto` and drops it there, as the window system would: to the first
    // widget from there up that takes drops. Returns whether it was taken.
    bool drop(QWidget* onto, const QByteArray& uriList);
    // Loads a base and a master file with the given header lines by typing
    // their paths.
    void loadFiles(const QByteArray& baseHeader, const QByteArray& masterHeader);
    // The join of the sample files, on their columns as loaded: base column
    // 1 paired with master column 2 as key 1, and the output items
    // B1,B2,M3,M4,B3.
    void chooseSampleJoin();
};

// How long a test waits at most for what takes a moment (a run, a window):
// far beyond what it takes on a busy machine.
inline constexpr int generousTimeoutMs = 60000;

// The key mark of a column that is no key, as shown.
QString blankShown();

}  // namespace tabweld::gui::test
