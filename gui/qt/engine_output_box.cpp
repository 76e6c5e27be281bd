// The window showing the engine's output.
#include "engine_output_box.h"

#include "output_box_size.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStringView>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace tabweld::gui {

// Shows a text unwrapped in a read-only box above an OK button and takes the window's first size
// from that text. The order matters: the box gets its font first, the lines are measured in that
// font, and the size found is then capped by the screen.
EngineOutputBox::EngineOutputBox(QWidget* owner, const QString& text, const QString& caption)
    : QDialog(owner), text_(new QPlainTextEdit(this)) {
    setWindowTitle(caption);
    text_->setReadOnly(true);
    // The keys scroll and select as well as the mouse.
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text_->setPlainText(text);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(buttons);

    // As wide and as tall as the text, within the bounds (never more than
    // most of the screen). Widths are measured, since a Japanese character
    // takes two columns.
    const QFontMetrics metrics(text_->font());
    const int column = metrics.horizontalAdvance(u'0');
    int widest = 0;
    int lines = 0;
    for (QStringView line : QStringView(text).split(u'\n')) {
        // Measuring stops once a line has filled the measured columns, and a longer line is cut
        // there first, so huge output is not measured whole.
        if (widest < outputBoxMeasuredColumns * column)
            widest = std::max(widest, metrics.horizontalAdvance(line.left(outputBoxMeasuredColumns).toString()));
        // Counted even after measuring has stopped. "a\n" gives 2 lines and an empty text 1.
        ++lines;
    }
    const int frame = 2 * text_->frameWidth() + 2 * int(text_->document()->documentMargin());
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const TextAreaSize area = outputTextArea(widest, lines, column, metrics.lineSpacing());
    QSize wanted(area.width + frame + scrollBar, area.height + frame + scrollBar);
    // The cap holds for the text box alone: 1920 x 1080 available gives at most 1440 x 810, and
    // the margins and button row come on top.
    if (const QScreen* screen = owner ? owner->screen() : this->screen()) {
        const QSize room = screen->availableSize() * 3 / 4;
        wanted = wanted.boundedTo(room);
    }
    const TextAreaSize least = outputTextAreaLeast(column, metrics.lineSpacing());
    // The smaller of the two on each side, so the minimum never exceeds the size wanted for a
    // short text or small screen.
    text_->setMinimumSize(wanted.boundedTo(QSize(least.width, least.height)));
    resize(wanted + QSize(layout->contentsMargins().left() + layout->contentsMargins().right(),
                          layout->contentsMargins().top() + layout->contentsMargins().bottom() +
                              layout->spacing() + buttons->sizeHint().height()));
    buttons->button(QDialogButtonBox::Ok)->setFocus();
}

}  // namespace tabweld::gui
