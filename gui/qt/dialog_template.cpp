// Dialog templates as data, and the builder that turns them into widgets.
#include "dialog_template.h"

#include "column_list_view.h"
#include "command_line_edit.h"
#include "dialog_texts.h"
#include "main_dialog_layout.h"
#include "qt_texts.h"
#include "resource.h"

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
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace tabweld::gui {

namespace {

constexpr const char* controlIdProperty = "controlId";

using K = ControlKind;
using T = DialogText;

// A control of a generated template as the builder takes it: its growth
// in quarters made shares, its tab stop a style bit. The option's radio
// buttons have none in the template (Windows makes the checked one the
// group's tab stop as it checks it); here they take Tab focus, and Qt lets
// Tab reach the auto-exclusive group at its checked button and pass the
// other, as Windows does.
constexpr ControlEntry entryOf(const layout::Control& c) {
    const bool tabStop = c.tabStop || c.kind == K::AutoRadioButton;
    const Growth growth{c.growth.x / 4.0f, c.growth.y / 4.0f, c.growth.width / 4.0f,
                        c.growth.height / 4.0f};
    return {c.id, c.kind, c.caption, c.x, c.y, c.width, c.height, tabStop ? WS_TABSTOP : 0u,
            growth};
}

template <std::size_t N>
constexpr std::array<ControlEntry, N> entriesOf(const layout::Control (&controls)[N]) {
    std::array<ControlEntry, N> entries{};
    for (std::size_t i = 0; i < N; ++i) entries[i] = entryOf(controls[i]);
    return entries;
}

// The main dialog's controls in tab order, as its template lays them out.
constexpr auto mainControls = entriesOf(layout::mainDialogControls);

const ControlEntry aboutControls[] = {
    {IDC_STATIC, K::Icon, "", 11, 17, 20, 20, 0},
    {IDC_STATIC, K::Static, dialogText(T::AboutVersion), 40, 10, 119, 8, 0},
    {IDC_STATIC, K::Static, dialogText(T::AboutProgram), 40, 22, 119, 8, 0},
    {IDOK, K::DefPushButton, dialogText(T::Ok), 178, 7, 50, 16, WS_TABSTOP},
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

const DialogTemplate mainDialogTemplate{layout::mainDialog.id,    layout::mainDialog.caption,
                                        layout::mainDialog.width, layout::mainDialog.height,
                                        mainControls,             layout::mainDialog.resizable};
const DialogTemplate aboutDialogTemplate{IDD_ABOUTBOX, dialogText(DialogText::AboutCaption), 235, 55,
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
