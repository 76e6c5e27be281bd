// PaneArrangement: the main dialog's window with its preview pane, in Qt.
// Asks the window placement (window_placement.h) on which side of the
// dialog's controls the pane goes, whether it starts folded and where the
// window opens; then, at every size of the window, where the controls'
// block and the pane go, and, at every fold or unfold, the window's new
// size. It decides nothing itself.
#pragma once

#include "window_placement.h"

#include <QObject>
#include <QSize>

class QDialog;

namespace tabweld::gui {

class PreviewPane;

class PaneArrangement : public QObject {
    Q_OBJECT
public:
    // `block`: the size of the dialog's controls at the template's size.
    PaneArrangement(QDialog& dialog, PreviewPane& pane, QSize block);

    // Sizes and places the window as it opens; returns whether the pane
    // starts folded.
    bool plan();
    // The pane was folded or unfolded: the window makes or gives back its
    // room, the controls keeping their size.
    void setFolded(bool folded);

    PaneSide side() const { return side_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowParts parts() const;
    void setLeastSize();
    void arrange();

    QDialog& dialog_;
    PreviewPane& pane_;
    QSize block_;
    PaneSide side_ = PaneSide::Right;
    bool folded_ = false;
    bool planned_ = false;
    Size paneBefore_;  // the pane's size when it was last unfolded
};

}  // namespace tabweld::gui
