// CommandLineEdit: the multi-line, editable command line box. A plain Enter
// is left to the dialog (which does nothing with it) instead of breaking
// the line.
#pragma once

#include <QPlainTextEdit>

namespace tabweld::gui {

class CommandLineEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CommandLineEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tabweld::gui
