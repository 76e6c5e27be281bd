// PreviewPane: the pane of the main dialog that shows the preview of the
// first output records. Its one line holds the small fold button, the
// status line (what is going on, the counts, or the engine's message), the
// hint and the button that stops a running preview ("中止") or makes it
// again ("更新"); below it, unfolded, the table. Folded, the line alone
// stays. It shows what it is told and never takes the keyboard focus by
// itself.
#pragma once

#include "preview_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace tabweld::gui {

class PreviewPane : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPane(QWidget* parent);

    void show(const PreviewShown& shown);
    void setFolded(bool folded);
    bool folded() const { return folded_; }

    // The height of the folded pane, its one line.
    int lineHeight() const;
    // The least room of the unfolded pane, and the room it takes at first
    // where there is room.
    QSize leastSize() const;
    QSize wantedSize() const;

    QLabel* statusLabel() const { return status_; }
    QLabel* hintLabel() const { return hint_; }
    QTableWidget* table() const { return table_; }
    QPushButton* button() const { return button_; }
    QToolButton* foldButton() const { return fold_; }
    // The pane's controls in tab order.
    QList<QWidget*> tabStops() const;

signals:
    void buttonClicked();
    void foldClicked();

private:
    QToolButton* fold_;
    QLabel* status_;
    QLabel* hint_;
    QPushButton* button_;
    QTableWidget* table_;
    QHBoxLayout* line_;   // fold button, status, (folded) hint, button
    QVBoxLayout* column_; // the line, (unfolded) the hint, the table
    bool folded_ = false;
};

}  // namespace tabweld::gui
