// Dialog templates as data, and the builder that turns them into widgets.
#include "dialog_template.h"

#include "column_list_view.h"
#include "command_line_edit.h"
#include "control_ids.h"
#include "qt_texts.h"

#include <QDialog>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <optional>
#include <vector>

namespace tabweld::gui {

namespace {

constexpr const char* controlIdProperty = "controlId";

using K = ControlKind;
using T = DialogText;

// Extra width goes half to the left column (base and output file) and half
// to the right one (master file, options, command line); extra height half
// to the upper row and half to the lower one. So the three column lists
// and the command line box take the room; the buttons keep their sizes.
constexpr float H = 0.5f;
constexpr float Q = 0.25f;

const ControlEntry mainControls[] = {
    {IDC_BASE_PATH, K::Edit, T::None, 13, 22, 122, 13, WS_TABSTOP, {0, 0, H, 0}},
    {IDC_BASE_BROWSE, K::PushButton, T::Browse, 139, 21, 25, 15, WS_TABSTOP, {H, 0, 0, 0}},
    {IDC_BASE_COLUMNS, K::ListView, T::None, 13, 43, 151, 77, WS_TABSTOP, {0, 0, H, H}},
    {IDC_BASE_SELECT_ALL, K::PushButton, T::SelectAll, 12, 126, 33, 16, WS_TABSTOP, {0, H, 0, 0}},
    {IDC_BASE_SELECT_NONE, K::PushButton, T::SelectNone, 49, 126, 33, 16, WS_TABSTOP, {0, H, 0, 0}},
    {IDC_BASE_TO_OUTPUT, K::PushButton, T::ToOutput, 110, 126, 55, 16, WS_TABSTOP, {H, H, 0, 0}},
    {IDC_MASTER_PATH, K::Edit, T::None, 221, 22, 122, 13, WS_TABSTOP, {H, 0, H, 0}},
    {IDC_MASTER_BROWSE, K::PushButton, T::Browse, 348, 21, 25, 15, WS_TABSTOP, {1, 0, 0, 0}},
    {IDC_MASTER_COLUMNS, K::ListView, T::None, 221, 43, 151, 77, WS_TABSTOP, {H, 0, H, H}},
    {IDC_MASTER_SELECT_ALL, K::PushButton, T::SelectAll, 220, 126, 33, 16, WS_TABSTOP,
     {H, H, 0, 0}},
    {IDC_MASTER_SELECT_NONE, K::PushButton, T::SelectNone, 257, 126, 33, 16, WS_TABSTOP,
     {H, H, 0, 0}},
    {IDC_MASTER_TO_OUTPUT, K::PushButton, T::ToOutput, 318, 126, 55, 16, WS_TABSTOP, {1, H, 0, 0}},
    {IDC_KEY_SET, K::PushButton, T::KeySet, 176, 75, 33, 16, WS_TABSTOP, {H, Q, 0, 0}},
    {IDC_KEY_CLEAR, K::PushButton, T::KeyClear, 176, 98, 33, 16, WS_TABSTOP, {H, Q, 0, 0}},
    {IDC_OUTPUT_PATH, K::Edit, T::None, 13, 170, 122, 13, WS_TABSTOP, {0, H, H, 0}},
    {IDC_OUTPUT_BROWSE, K::PushButton, T::Browse, 139, 169, 25, 15, WS_TABSTOP, {H, H, 0, 0}},
    {IDC_OUTPUT_COLUMNS, K::ListView, T::None, 13, 192, 151, 77, WS_TABSTOP, {0, H, H, H}},
    {IDC_OUTPUT_SELECT_ALL, K::PushButton, T::SelectAll, 12, 275, 33, 16, WS_TABSTOP, {0, 1, 0, 0}},
    {IDC_OUTPUT_SELECT_NONE, K::PushButton, T::SelectNone, 49, 275, 33, 16, WS_TABSTOP,
     {0, 1, 0, 0}},
    {IDC_OUTPUT_DELETE, K::PushButton, T::OutputDelete, 109, 275, 55, 15, WS_TABSTOP, {H, 1, 0, 0}},
    // The option's radio buttons are one group, reached by Tab at its
    // checked button (the dialog lets Tab pass the other) and moved through
    // with the arrow keys.
    {IDC_MATCHED_ONLY, K::AutoRadioButton, T::MatchedOnly, 201, 168, 109, 10, WS_TABSTOP,
     {H, H, 0, 0}},
    {IDC_ALL_BASE, K::AutoRadioButton, T::AllBase, 201, 184, 111, 9, WS_TABSTOP, {H, H, 0, 0}},
    {IDC_COMMAND_LINE, K::MultiLineEdit, T::None, 189, 223, 182, 45, WS_TABSTOP, {H, H, H, H}},
    {IDC_CLEAR, K::PushButton, T::Clear, 189, 274, 51, 15, WS_TABSTOP, {H, 1, 0, 0}},
    {IDC_COPY, K::PushButton, T::Copy, 255, 274, 51, 15, WS_TABSTOP, {0.75f, 1, 0, 0}},
    {IDC_RUN, K::PushButton, T::Run, 321, 274, 50, 16, WS_TABSTOP, {1, 1, 0, 0}},
    {IDCANCEL, K::PushButton, T::Exit, 321, 303, 50, 16, WS_TABSTOP, {1, 1, 0, 0}},
    {IDC_STATIC, K::GroupBox, T::BaseGroup, 7, 8, 163, 140, 0, {0, 0, H, H}},
    {IDC_STATIC, K::GroupBox, T::OutputGroup, 7, 155, 163, 142, 0, {0, H, H, H}},
    {IDC_STATIC, K::GroupBox, T::MasterGroup, 215, 8, 163, 140, 0, {H, 0, H, H}},
    {IDC_STATIC, K::GroupBox, T::CommandLineGroup, 183, 208, 195, 89, 0, {H, H, H, H}},
    {IDC_STATIC, K::GroupBox, T::OptionsGroup, 183, 155, 195, 46, 0, {H, H, H, 0}},
};

const ControlEntry aboutControls[] = {
    {IDC_STATIC, K::Icon, T::None, 11, 17, 20, 20, 0},
    {IDC_STATIC, K::Static, T::AboutVersion, 40, 10, 119, 8, 0},
    {IDC_STATIC, K::Static, T::AboutProgram, 40, 22, 119, 8, 0},
    {IDOK, K::DefPushButton, T::Ok, 178, 7, 50, 16, WS_TABSTOP},
};

// Places the controls of a resizable dialog in their area (the whole client
// area, or the part of it its owner gives them): at the template's size
// exactly as the template has them, beyond it moved and grown by their
// shares of the extra room.
class GrowingLayout : public QObject {
public:
    static constexpr const char* name = "growingLayout";

    GrowingLayout(QDialog& dialog, QSize templateSize)
        : QObject(&dialog), dialog_(dialog), templateSize_(templateSize) {
        setObjectName(name);
        dialog.installEventFilter(this);
    }

    void add(QWidget* widget, Growth growth) {
        controls_.push_back({widget, widget->geometry(), growth});
    }

    // From now on the controls stand in `area`, whatever the dialog's size.
    void setArea(const QRect& area) {
        area_ = area;
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &dialog_ && event->type() == QEvent::Resize && !area_) place();
        return false;
    }

private:
    struct Placed {
        QWidget* widget;
        QRect base;
        Growth growth;
    };

    void place() {
        const QRect area = area_ ? *area_ : dialog_.rect();
        const int dx = std::max(0, area.width() - templateSize_.width());
        const int dy = std::max(0, area.height() - templateSize_.height());
        auto share = [](float part, int extra) { return static_cast<int>(part * extra); };
        for (const Placed& placed : controls_) {
            const Growth& g = placed.growth;
            placed.widget->setGeometry(area.x() + placed.base.x() + share(g.x, dx),
                                       area.y() + placed.base.y() + share(g.y, dy),
                                       placed.base.width() + share(g.width, dx),
                                       placed.base.height() + share(g.height, dy));
        }
    }

    QDialog& dialog_;
    QSize templateSize_;
    std::optional<QRect> area_;
    std::vector<Placed> controls_;
};

QWidget* createControl(QDialog& dialog, const ControlEntry& control, const QIcon& icon,
                       const QRect& rect) {
    const QString caption = qtText(control.caption);
    QWidget* widget = nullptr;
    switch (control.kind) {
    case K::Edit:
        widget = new QLineEdit(&dialog);
        break;
    case K::MultiLineEdit:
        widget = new CommandLineEdit(&dialog);
        break;
    case K::PushButton:
    case K::DefPushButton: {
        auto* button = new QPushButton(caption, &dialog);
        // Only the About box's OK answers Enter; no button of the main
        // dialog is a default or auto-default button.
        button->setAutoDefault(control.kind == K::DefPushButton);
        button->setDefault(control.kind == K::DefPushButton);
        if (control.kind == K::DefPushButton)
            QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::accept);
        widget = button;
        break;
    }
    case K::ListView:
        widget = new ColumnListView(&dialog);
        break;
    case K::AutoRadioButton: {
        // Exclusive with the other radio buttons of the dialog, so that the
        // arrow keys move the check between them.
        auto* radio = new QRadioButton(caption, &dialog);
        radio->setAutoExclusive(true);
        widget = radio;
        break;
    }
    case K::GroupBox:
        widget = new QGroupBox(caption, &dialog);
        break;
    case K::Static: {
        auto* label = new QLabel(&dialog);
        label->setTextFormat(Qt::PlainText);
        label->setText(caption);
        widget = label;
        break;
    }
    case K::Icon: {
        auto* label = new QLabel(&dialog);
        label->setPixmap(icon.pixmap(32, 32));
        widget = label;
        break;
    }
    }
    QRect geometry = rect;
    // A radio button's indicator takes more room here than the template
    // allowed for; its caption is not cut, the button grows to the right.
    if (control.kind == K::AutoRadioButton)
        geometry.setWidth(std::max(rect.width(), widget->sizeHint().width()));
    widget->setGeometry(geometry);
    widget->setProperty(controlIdProperty, control.id);
    if (control.kind == K::GroupBox || control.kind == K::Static || control.kind == K::Icon) {
        widget->setFocusPolicy(Qt::NoFocus);
    } else if (!(control.style & WS_TABSTOP)) {
        widget->setFocusPolicy(Qt::ClickFocus);
    } else {
        widget->setFocusPolicy(Qt::StrongFocus);
    }
    return widget;
}

}  // namespace

const DialogTemplate mainDialogTemplate{IDD_MAIN_DIALOG, DialogText::MainCaption, 387, 325,
                                        mainControls, true};
const DialogTemplate aboutDialogTemplate{IDD_ABOUTBOX, DialogText::AboutCaption, 235, 55,
                                         aboutControls};

QFont dialogFont() {
    for (const char* family : {"MS UI Gothic", "IPAPGothic", "IPAGothic", "Noto Sans CJK JP",
                               "VL PGothic", "TakaoPGothic"}) {
        // hasFamily knows a family by each of its names, the English one too.
        const QString name = QString::fromUtf8(family);
        if (QFontDatabase::hasFamily(name)) return QFont(name, 9);
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(9);
    return font;
}

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    baseX_ = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
    baseY_ = metrics.height();
    if (baseX_ < 1) baseX_ = 1;
    if (baseY_ < 1) baseY_ = 1;
}

QRect DialogUnits::toPixels(int x, int y, int width, int height) const {
    auto scale = [](int value, int base, int divisor) {
        return (value * base + divisor / 2) / divisor;
    };
    const int left = scale(x, baseX_, 4);
    const int top = scale(y, baseY_, 8);
    return QRect(left, top, scale(x + width, baseX_, 4) - left, scale(y + height, baseY_, 8) - top);
}

std::map<int, QWidget*> buildDialog(QDialog& dialog, const DialogTemplate& dialogTemplate,
                                    const QIcon& icon) {
    const QFont font = dialogFont();
    dialog.setFont(font);
    dialog.setWindowTitle(qtText(dialogTemplate.caption));
    const DialogUnits units(font);
    const QRect client = units.toPixels(0, 0, dialogTemplate.width, dialogTemplate.height);
    GrowingLayout* layout = nullptr;
    if (dialogTemplate.resizable) {
        dialog.setMinimumSize(client.size());
        dialog.resize(client.size());
        layout = new GrowingLayout(dialog, client.size());
    } else {
        dialog.setFixedSize(client.size());
    }

    std::map<int, QWidget*> controls;
    QWidget* previousTabStop = nullptr;
    for (const ControlEntry& control : dialogTemplate.controls) {
        QWidget* widget = createControl(
            dialog, control, icon, units.toPixels(control.x, control.y, control.width, control.height));
        if (control.kind == K::GroupBox) widget->lower();  // a frame behind its controls
        if (layout) layout->add(widget, control.growth);
        if (control.id != IDC_STATIC) controls[control.id] = widget;
        if (widget->focusPolicy() == Qt::StrongFocus) {
            if (previousTabStop) QWidget::setTabOrder(previousTabStop, widget);
            previousTabStop = widget;
        }
    }
    return controls;
}

void placeControlsIn(QDialog& dialog, const QRect& area) {
    auto* layout = dynamic_cast<GrowingLayout*>(
        dialog.findChild<QObject*>(GrowingLayout::name, Qt::FindDirectChildrenOnly));
    if (layout) layout->setArea(area);
}

QWidget* findControl(const QWidget* dialog, int id) {
    for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->property(controlIdProperty).toInt() == id) return child;
    }
    return nullptr;
}

}  // namespace tabweld::gui
