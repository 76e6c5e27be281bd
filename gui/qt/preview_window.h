// PreviewWindow: the window of the preview of the first output records, a
// window of its own beside the main dialog: the state line (what is going
// on, the counts, or the engine's message), the hint, the table, and one
// button that stops a running preview ("中止") or makes it again ("更新").
#pragma once

#include "preview_view.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

namespace tabweld::gui {

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWindow(QWidget* owner);

    void show(const PreviewShown& shown);
    // Opens the window beside its owner the first time, raises it later.
    void open();

    QLabel* statusLabel() const { return status_; }
    QLabel* hintLabel() const { return hint_; }
    QTableWidget* table() const { return table_; }
    QPushButton* button() const { return button_; }

signals:
    void stopRequested();
    void refreshRequested();
    // The user closed the window.
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void place();

    QLabel* status_;
    QLabel* hint_;
    QTableWidget* table_;
    QPushButton* button_;
    bool running_ = false;
    bool placed_ = false;
};

}  // namespace tabweld::gui
