// EngineOutputBox: the window that shows what a run of the engine printed:
// the text in a fixed-width font in a read-only box that scrolls, sized to
// the text within a sensible bound, and an OK button.
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace tabweld::gui {

class EngineOutputBox : public QDialog {
    Q_OBJECT
public:
    EngineOutputBox(QWidget* owner, const QString& text, const QString& caption);

    QPlainTextEdit* textBox() const { return text_; }

private:
    QPlainTextEdit* text_;
};

}  // namespace tabweld::gui
