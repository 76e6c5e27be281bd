// The main dialog as a widget: built from its template with the dialog font
// (the same in every locale), its layout (inside the window, no overlaps,
// captions not cut, tab order, the option group by keyboard; every control
// where the generated template table puts it), its start-up
// state, Enter and Escape, closing, the About box, and a list that shows
// another file's columns.
#include "dialog_driver.h"
#include "dialog_template.h"
#include "main_dialog_layout.h"
#include "preview_pane.h"

#include <QAction>
#include <QFontDatabase>
#include <QFontInfo>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <map>
#include <set>

using namespace tabweld::gui;
using namespace tabweld::gui::test;

namespace {

// The size of the block of the dialog's own controls at the window's least
// size: with the preview pane folded, the window's least size less the
// pane's line.
QSize leastBlock(DialogDriver& d) {
    d.dialog->controller().preview().OnPreviewFold();
    return d.dialog->minimumSize() - QSize(0, d.dialog->previewPane()->lineHeight());
}

}  // namespace

class MainDialogTest : public QObject {
    Q_OBJECT
private slots:
    void startsWithInnerJoinEmptyListsAndFocusInBasePath();
    void listViewsShowTheirHeadersWithGridAndRowSelection_data();
    void listViewsShowTheirHeadersWithGridAndRowSelection();
    void narrowColumnsWidenToTheirWidestText_data();
    void narrowColumnsWidenToTheirWidestText();
    void dialogFontIsTheSameInEveryLocale();
    void controlsStandWhereTheTemplatePutsThem();
    void controlsStayInsideTheDialogAndDoNotOverlap();
    void captionsAreNotCut();
    void tabOrderFollowsTheTemplate();
    void optionGroupIsReachedByTabAndMovedByArrows();
    void listOfAnotherFileIsGreyedAndSaysWhose();
    void windowHasCaptionTemplateSizeAndNoDefaultButton();
    void grownWindowGivesTheRoomToTheListsAndTheCommandLine();
    void enterChangesNothingInAnyControl_data();
    void enterChangesNothingInAnyControl();
    void escapeDoesNotClose();
    void exitButtonAndCloseBoxClose_data();
    void exitButtonAndCloseBoxClose();
    void aboutItemInContextMenuOpensAboutBox();
    void commandLineBoxSaysItsEditsAreForTheClipboard();
};

void MainDialogTest::startsWithInnerJoinEmptyListsAndFocusInBasePath() {
    DialogDriver d;
    QVERIFY(qobject_cast<QRadioButton*>(d.control(IDC_MATCHED_ONLY))->isChecked());
    QVERIFY(!qobject_cast<QRadioButton*>(d.control(IDC_ALL_BASE))->isChecked());
    for (int id : {IDC_BASE_COLUMNS, IDC_MASTER_COLUMNS, IDC_OUTPUT_COLUMNS})
        QCOMPARE(d.list(id)->itemCount(), 0);
    QCOMPARE(d.dialog->focusWidget(), d.control(IDC_BASE_PATH));
    QCOMPARE(d.commandLine(), QStringLiteral("TABWELD \"\" \"\" \"\" \"()()\" \"[]\""));
    QCOMPARE(d.state().nextKeyNumber, 1);
    QVERIFY(d.state().joinOption.empty());
    QVERIFY(d.prompts.shown.isEmpty());
}

void MainDialogTest::listViewsShowTheirHeadersWithGridAndRowSelection_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("titles");
    const QStringList columnTitles{"項目", "キー", "内容"};
    QTest::newRow("base") << int(IDC_BASE_COLUMNS) << columnTitles;
    QTest::newRow("master") << int(IDC_MASTER_COLUMNS) << columnTitles;
    QTest::newRow("output") << int(IDC_OUTPUT_COLUMNS) << QStringList{"項目", "表示", "内容"};
}

void MainDialogTest::listViewsShowTheirHeadersWithGridAndRowSelection() {
    QFETCH(int, id);
    QFETCH(QStringList, titles);
    DialogDriver d;
    ColumnListView* view = d.list(id);
    QCOMPARE(view->model()->columnCount(), 3);
    const int widths[] = {40, 40, 180};
    for (int c = 0; c < 3; ++c) {
        QCOMPARE(view->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
        QCOMPARE(view->columnWidth(c), widths[c]);
    }
    QVERIFY(view->showGrid());
    QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(view->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(view->verticalHeader()->isHidden());
}

// The number and mark columns keep the template's widths as their least and
// grow to their widest text and title, also with a larger font (as under
// QT_FONT_DPI=144): no row number, mark or title is cut.
void MainDialogTest::narrowColumnsWidenToTheirWidestText_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<double>("fontScale");
    for (double scale : {1.0, 1.6}) {
        QTest::addRow("base columns, font x%.1f", scale) << int(IDC_BASE_COLUMNS) << scale;
        QTest::addRow("output items, font x%.1f", scale) << int(IDC_OUTPUT_COLUMNS) << scale;
    }
}

void MainDialogTest::narrowColumnsWidenToTheirWidestText() {
    QFETCH(int, id);
    QFETCH(double, fontScale);
    DialogDriver d;
    QFont font = d.dialog->font();
    font.setPointSizeF(font.pointSizeF() * fontScale);
    d.dialog->setFont(font);
    // 10,500 base columns; 1,998 output items up to M999.
    d.loadFiles(QByteArray(10499, ',') + "\r\n", QByteArray(998, ',') + "\r\n");
    d.click(IDC_MASTER_SELECT_ALL);
    d.click(IDC_MASTER_TO_OUTPUT);
    d.click(IDC_MASTER_TO_OUTPUT);
    d.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.dialog.get()));
    ColumnListView* view = d.list(id);
    const QAbstractItemView* items = view;  // where the size hint is public
    view->scrollToBottom();
    QCOMPARE(view->itemText(view->itemCount() - 1, 0),
             QString::number(id == IDC_BASE_COLUMNS ? 10500 : 1998));
    for (int c : {0, 1}) {
        QVERIFY(view->columnWidth(c) >= 40);
        QVERIFY2(view->columnWidth(c) >= items->sizeHintForColumn(c),
                 qPrintable(QStringLiteral("column %1: %2 < %3")
                                .arg(c)
                                .arg(view->columnWidth(c))
                                .arg(items->sizeHintForColumn(c))));
        QVERIFY(view->columnWidth(c) >= view->horizontalHeader()->sectionSizeHint(c));
    }
}

// The dialog font is looked up by the families' English names, which Qt
// knows in every locale (under a Japanese one it lists the IPA fonts by
// their Japanese names): this test runs under C.UTF-8 and ja_JP.UTF-8.
void MainDialogTest::dialogFontIsTheSameInEveryLocale() {
    if (!QFontDatabase::hasFamily(QStringLiteral("IPAPGothic")))
        QSKIP("the IPA fonts (fonts-ipafont-gothic) are not installed");
    DialogDriver d;
    const QFont expected(QStringLiteral("IPAPGothic"), 9);
    QCOMPARE(QFontInfo(d.dialog->font()).family(), QFontInfo(expected).family());
    QCOMPARE(d.dialog->font().pointSize(), 9);
    const DialogUnits units(expected);
    QCOMPARE(leastBlock(d), units.toPixels(0, 0, 387, 325).size());
}

// The dialog is built from the table generated from the resource script's
// template: every control of it stands at its place in dialog units, of
// its kind, with its caption, and no control is left out or added.
void MainDialogTest::controlsStandWhereTheTemplatePutsThem() {
    DialogDriver d;
    const DialogUnits units(d.dialog->font());
    QCOMPARE(leastBlock(d),
             units.toPixels(0, 0, layout::mainDialog.width, layout::mainDialog.height).size());
    QCOMPARE(d.dialog->windowTitle(), QString::fromUtf8(layout::mainDialog.caption));
    const QList<QGroupBox*> groups = d.dialog->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly);
    std::set<QWidget*> built;
    for (const layout::Control& c : layout::mainDialog.controls) {
        const QString caption = QString::fromUtf8(c.caption);
        QWidget* widget = d.control(c.id);
        if (c.id == IDC_STATIC) {
            const auto group = std::find_if(groups.begin(), groups.end(),
                                            [&](QGroupBox* g) { return g->title() == caption; });
            widget = group == groups.end() ? nullptr : *group;
        }
        QVERIFY2(widget, c.caption);
        built.insert(widget);
        QString shown;
        switch (c.kind) {
        case layout::ControlKind::Edit:
            QVERIFY(qobject_cast<QLineEdit*>(widget));
            break;
        case layout::ControlKind::MultiLineEdit:
            QVERIFY(qobject_cast<QPlainTextEdit*>(widget));
            break;
        case layout::ControlKind::ListView:
            QVERIFY(qobject_cast<ColumnListView*>(widget));
            break;
        case layout::ControlKind::PushButton:
            QVERIFY(qobject_cast<QPushButton*>(widget));
            shown = qobject_cast<QPushButton*>(widget)->text();
            break;
        case layout::ControlKind::AutoRadioButton:
            QVERIFY(qobject_cast<QRadioButton*>(widget));
            shown = qobject_cast<QRadioButton*>(widget)->text();
            break;
        case layout::ControlKind::GroupBox:
            shown = qobject_cast<QGroupBox*>(widget)->title();
            break;
        default:
            QFAIL(qPrintable(QStringLiteral("a control of another kind: %1").arg(c.id)));
        }
        QCOMPARE(shown, caption);
        QRect geometry = widget->geometry();
        const QRect place = units.toPixels(c.x, c.y, c.width, c.height);
        // A radio button may be wider, so that its caption is not cut.
        if (c.kind == layout::ControlKind::AutoRadioButton) {
            QVERIFY(geometry.width() >= place.width());
            geometry.setWidth(place.width());
        }
        QVERIFY2(geometry == place, c.caption[0] ? c.caption : qPrintable(QString::number(c.id)));
    }
    QCOMPARE(built.size(), layout::mainDialog.controls.size());
}

// Every control lies inside the window, and no two overlap, but for the
// group boxes, each of which frames exactly the controls of its panel.
void MainDialogTest::controlsStayInsideTheDialogAndDoNotOverlap() {
    DialogDriver d;
    const std::map<QString, std::set<int>> framed{
        {"ベースファイル", {IDC_BASE_PATH, IDC_BASE_BROWSE, IDC_BASE_COLUMNS, IDC_BASE_SELECT_ALL,
                          IDC_BASE_SELECT_NONE, IDC_BASE_TO_OUTPUT}},
        {"マスタファイル", {IDC_MASTER_PATH, IDC_MASTER_BROWSE, IDC_MASTER_COLUMNS,
                          IDC_MASTER_SELECT_ALL, IDC_MASTER_SELECT_NONE, IDC_MASTER_TO_OUTPUT}},
        {"出力ファイル", {IDC_OUTPUT_PATH, IDC_OUTPUT_BROWSE, IDC_OUTPUT_COLUMNS,
                        IDC_OUTPUT_SELECT_ALL, IDC_OUTPUT_SELECT_NONE, IDC_OUTPUT_DELETE}},
        {"オプション", {IDC_MATCHED_ONLY, IDC_ALL_BASE}},
        {"コマンドライン", {IDC_COMMAND_LINE, IDC_CLEAR, IDC_COPY, IDC_RUN}},
    };
    for (const QSize& size : {d.dialog->size(), d.dialog->size() + QSize(300, 200)}) {
        d.dialog->resize(size);
        QTRY_COMPARE(d.dialog->size(), size);
        std::vector<std::pair<int, QRect>> controls;
        for (int id = IDC_BASE_PATH; id <= IDC_OUTPUT_SELECT_NONE; ++id)
            controls.emplace_back(id, d.control(id)->geometry());
        controls.emplace_back(IDCANCEL, d.control(IDCANCEL)->geometry());
        for (const auto& [id, rect] : controls) {
            QVERIFY2(d.dialog->rect().contains(rect), qPrintable(QString::number(id)));
            for (const auto& [other, otherRect] : controls) {
                if (other != id)
                    QVERIFY2(!rect.intersects(otherRect),
                             qPrintable(QStringLiteral("%1 overlaps %2").arg(id).arg(other)));
            }
        }
        const QList<QGroupBox*> groups = d.dialog->findChildren<QGroupBox*>();
        QCOMPARE(groups.size(), 5);
        for (const QGroupBox* group : groups) {
            QVERIFY(d.dialog->rect().contains(group->geometry()));
            const std::set<int>& inside = framed.at(group->title());
            for (const auto& [id, rect] : controls)
                QCOMPARE(group->geometry().contains(rect), inside.count(id) == 1);
            for (const QGroupBox* other : groups)
                if (other != group) QVERIFY(!group->geometry().intersects(other->geometry()));
        }
    }
}

// Every button and radio button shows its whole caption, in whatever
// locale the dialog runs.
void MainDialogTest::captionsAreNotCut() {
    DialogDriver d;
    d.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.dialog.get()));
    for (const QRadioButton* radio : d.dialog->findChildren<QRadioButton*>())
        QVERIFY2(radio->width() >= radio->sizeHint().width(), qPrintable(radio->text()));
    // A push button's caption is drawn centred: it needs its width and the
    // button's frame on either side.
    for (const QPushButton* button : d.dialog->findChildren<QPushButton*>()) {
        const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) + 2 * frame <= button->width(),
                 qPrintable(button->text()));
    }
    for (const QGroupBox* group : d.dialog->findChildren<QGroupBox*>())
        QVERIFY(group->fontMetrics().horizontalAdvance(group->title()) < group->width());
}

void MainDialogTest::tabOrderFollowsTheTemplate() {
    DialogDriver d;
    const int order[] = {IDC_BASE_PATH,       IDC_BASE_BROWSE,        IDC_BASE_COLUMNS,
                         IDC_BASE_SELECT_ALL, IDC_BASE_SELECT_NONE,   IDC_BASE_TO_OUTPUT,
                         IDC_MASTER_PATH,     IDC_MASTER_BROWSE,      IDC_MASTER_COLUMNS,
                         IDC_MASTER_SELECT_ALL, IDC_MASTER_SELECT_NONE, IDC_MASTER_TO_OUTPUT,
                         IDC_KEY_SET,         IDC_KEY_CLEAR,          IDC_OUTPUT_PATH,
                         IDC_OUTPUT_BROWSE,   IDC_OUTPUT_COLUMNS,     IDC_OUTPUT_SELECT_ALL,
                         IDC_OUTPUT_SELECT_NONE, IDC_OUTPUT_DELETE,   IDC_MATCHED_ONLY,
                         IDC_COMMAND_LINE,    IDC_CLEAR,              IDC_COPY,
                         IDC_RUN,             IDCANCEL};
    QWidget* widget = d.control(order[0]);
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QWidget* next = widget->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus) || !d.dialog->isAncestorOf(next))
            next = next->nextInFocusChain();
        QCOMPARE(next, d.control(order[i]));
        widget = next;
    }
}

// The two option buttons are one group: Tab reaches the checked one and
// passes the other; the arrow keys move the check between them.
void MainDialogTest::optionGroupIsReachedByTabAndMovedByArrows() {
    DialogDriver d;
    d.dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(d.dialog.get()));
    auto* matched = qobject_cast<QRadioButton*>(d.control(IDC_MATCHED_ONLY));
    auto* all = qobject_cast<QRadioButton*>(d.control(IDC_ALL_BASE));
    auto tabFrom = [&](int id) {
        d.control(id)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget();
    };
    QCOMPARE(tabFrom(IDC_OUTPUT_DELETE), matched);
    QTest::keyClick(matched, Qt::Key_Down);
    QVERIFY(all->isChecked());
    QVERIFY(!matched->isChecked());
    QCOMPARE(QApplication::focusWidget(), all);
    QVERIFY(d.commandLine().endsWith(QStringLiteral(" \"-L\"")));
    QTest::keyClick(all, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), d.control(IDC_COMMAND_LINE));
    QCOMPARE(tabFrom(IDC_OUTPUT_DELETE), all);
    QTest::keyClick(all, Qt::Key_Up);
    QVERIFY(matched->isChecked());
    QVERIFY(!d.commandLine().contains(QStringLiteral("-L")));
    // Shift+Tab from the command line box comes back to the checked one.
    d.control(IDC_COMMAND_LINE)->setFocus();
    QTest::keyClick(d.control(IDC_COMMAND_LINE), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), matched);
}

// A path typed on to a file that is not there keeps the lists of the file
// read before; the list is greyed and names that file.
void MainDialogTest::listOfAnotherFileIsGreyedAndSaysWhose() {
    DialogDriver d;
    d.loadFiles("a,b\r\n", "x,y\r\n");
    ColumnListView* base = d.list(IDC_BASE_COLUMNS);
    const QColor normal = base->palette().color(QPalette::Active, QPalette::Text);
    d.type(IDC_BASE_PATH, d.dir.filePath(QStringLiteral("missing.csv")));
    QCOMPARE(base->itemCount(), 2);
    QVERIFY(base->greyed());
    QVERIFY(base->palette().color(QPalette::Active, QPalette::Text) != normal);
    QCOMPARE(base->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("内容（base.csv）"));
    QVERIFY(base->toolTip().contains(d.dir.filePath(QStringLiteral("base.csv"))));
    QVERIFY(!d.list(IDC_MASTER_COLUMNS)->greyed());
    d.type(IDC_BASE_PATH, d.dir.filePath(QStringLiteral("base.csv")));
    QVERIFY(!base->greyed());
    QCOMPARE(base->palette().color(QPalette::Active, QPalette::Text), normal);
    QCOMPARE(base->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("内容"));
    QVERIFY(base->toolTip().isEmpty());
}

void MainDialogTest::windowHasCaptionTemplateSizeAndNoDefaultButton() {
    DialogDriver d;
    QCOMPARE(d.dialog->windowTitle(), QStringLiteral("TABWELD"));
    const DialogUnits du(d.dialog->font());
    const QSize size = du.toPixels(0, 0, 387, 325).size();
    // The window holds the template's block and the pane beside or below.
    QVERIFY(d.dialog->size().width() >= size.width());
    QVERIFY(d.dialog->size().height() >= size.height());
    QVERIFY(d.dialog->minimumSize().width() >= size.width());
    QVERIFY(d.dialog->minimumSize().height() >= size.height());
    // Folded, the pane's line alone is added.
    QCOMPARE(leastBlock(d), size);
    QCOMPARE(d.dialog->size(), d.dialog->minimumSize());
    QVERIFY(d.dialog->maximumSize().width() > size.width());
    QVERIFY(d.dialog->windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(d.dialog->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!d.control(IDOK));
    for (QPushButton* button : d.dialog->findChildren<QPushButton*>()) {
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
    QVERIFY(!d.dialog->windowIcon().isNull());
}

// Beyond the template's size the three column lists and the command line
// box take the extra room (half the width and half the height each, as
// their panels do); every button keeps its size. Back at the template's
// size every control stands where the template has it. So with the preview
// pane folded; unfolded, the pane takes the extra width where it is beside
// the controls and the extra height where it is below them.
void MainDialogTest::grownWindowGivesTheRoomToTheListsAndTheCommandLine() {
    DialogDriver d;
    PreviewPane* pane = d.dialog->previewPane();
    d.dialog->controller().preview().OnPreviewFold();
    d.dialog->resize(d.dialog->minimumSize());
    std::map<QWidget*, QRect> original;
    for (QWidget* child : d.dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        original[child] = child->geometry();
    d.dialog->resize(d.dialog->size() + QSize(200, 120));
    d.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.dialog.get()));
    for (int id : {IDC_BASE_COLUMNS, IDC_MASTER_COLUMNS, IDC_OUTPUT_COLUMNS, IDC_COMMAND_LINE}) {
        QWidget* grown = d.control(id);
        QCOMPARE(grown->size(), original[grown].size() + QSize(100, 60));
        // A grown list gives its room to the titles.
        if (auto* list = qobject_cast<ColumnListView*>(grown)) QCOMPARE(list->columnWidth(2), 280);
    }
    // The dialog's own buttons (not the pane's).
    for (QPushButton* button : d.dialog->findChildren<QPushButton*>())
        if (!pane->isAncestorOf(button)) QCOMPARE(button->size(), original[button].size());
    const QRect exit = d.control(IDCANCEL)->geometry();
    QCOMPARE(exit.topLeft(), original[d.control(IDCANCEL)].topLeft() + QPoint(200, 120));
    QVERIFY(d.dialog->rect().contains(exit));
    QCOMPARE(pane->geometry(), QRect(0, d.dialog->height() - pane->lineHeight(), d.dialog->width(),
                                     pane->lineHeight()));
    // No two controls of the same row overlap: the key buttons stay
    // between the two column lists.
    QVERIFY(d.control(IDC_KEY_SET)->geometry().left() > d.control(IDC_BASE_COLUMNS)->geometry().right());
    QVERIFY(d.control(IDC_KEY_SET)->geometry().right() < d.control(IDC_MASTER_COLUMNS)->geometry().left());

    d.dialog->resize(d.dialog->minimumSize());
    QTRY_COMPARE(d.dialog->size(), d.dialog->minimumSize());
    for (const auto& [child, geometry] : original) QCOMPARE(child->geometry(), geometry);
    QCOMPARE(d.list(IDC_BASE_COLUMNS)->columnWidth(2), 180);

    // Unfolded: the controls stand as at the template's size, the pane
    // takes the extra room on its side.
    d.dialog->controller().preview().OnPreviewUnfold();
    d.dialog->resize(d.dialog->minimumSize());
    QTRY_COMPARE(d.dialog->size(), d.dialog->minimumSize());
    for (const auto& [child, geometry] : original)
        if (child != pane) QCOMPARE(child->geometry(), geometry);
    const QRect paneBefore = pane->geometry();
    const bool beside = paneBefore.left() > 0;
    d.dialog->resize(d.dialog->size() + QSize(200, 120));
    QTRY_COMPARE(d.dialog->size(), d.dialog->minimumSize() + QSize(200, 120));
    // Beside or below, the pane spans the window on the other side too.
    QCOMPARE(pane->size(), paneBefore.size() + QSize(200, 120));
    const QSize listGrowth = beside ? QSize(0, 60) : QSize(100, 0);
    for (int id : {IDC_BASE_COLUMNS, IDC_MASTER_COLUMNS, IDC_OUTPUT_COLUMNS, IDC_COMMAND_LINE})
        QCOMPARE(d.control(id)->size(), original[d.control(id)].size() + listGrowth);
}

void MainDialogTest::enterChangesNothingInAnyControl_data() {
    QTest::addColumn<int>("id");
    for (int id : {IDC_BASE_PATH, IDC_BASE_BROWSE, IDC_BASE_COLUMNS, IDC_KEY_SET, IDC_OUTPUT_PATH,
                   IDC_OUTPUT_COLUMNS, IDC_MATCHED_ONLY, IDC_COMMAND_LINE, IDC_RUN, IDCANCEL})
        QTest::newRow(QByteArray::number(id)) << id;
}

void MainDialogTest::enterChangesNothingInAnyControl() {
    QFETCH(int, id);
    DialogDriver d;
    d.loadFiles("a,b\r\n", "x,y\r\n");
    d.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.dialog.get()));
    const QString before = d.commandLine();
    d.control(id)->setFocus();
    QTest::keyClick(d.control(id), Qt::Key_Return);
    QTest::keyClick(d.control(id), Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(d.dialog->isVisible());
    QCOMPARE(d.commandLine(), before);
    QVERIFY(!d.commandLine().contains(u'\n'));
    QVERIFY(d.prompts.shown.isEmpty());
    QCOMPARE(d.prompts.unscripted, 0);
}

void MainDialogTest::escapeDoesNotClose() {
    DialogDriver d;
    d.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.dialog.get()));
    for (int id : {IDC_BASE_PATH, IDC_COMMAND_LINE, IDC_OUTPUT_COLUMNS, IDCANCEL}) {
        d.control(id)->setFocus();
        QTest::keyClick(d.control(id), Qt::Key_Escape);
        QVERIFY(d.dialog->isVisible());
    }
}

void MainDialogTest::exitButtonAndCloseBoxClose_data() {
    QTest::addColumn<bool>("byButton");
    QTest::newRow("exit button") << true;
    QTest::newRow("close box") << false;
}

void MainDialogTest::exitButtonAndCloseBoxClose() {
    QFETCH(bool, byButton);
    DialogDriver d;
    d.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.dialog.get()));
    if (byButton)
        d.click(IDCANCEL);
    else
        d.dialog->close();  // what the close box and Alt+F4 ask for
    QVERIFY(!d.dialog->isVisible());
    QCOMPARE(d.dialog->result(), int(QDialog::Rejected));
}

// Closes the modal box that opens next and reports its texts.
static void closeNextModalBox(bool& opened, QStringList& texts) {
    QTimer::singleShot(0, [&opened, &texts] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        opened = true;
        texts.append(modal->windowTitle());
        for (QLabel* label : modal->findChildren<QLabel*>())
            if (!label->text().isEmpty()) texts.append(label->text());
        QTest::keyClick(modal, Qt::Key_Escape);
    });
}

void MainDialogTest::aboutItemInContextMenuOpensAboutBox() {
    DialogDriver d;
    std::unique_ptr<QMenu> menu(d.dialog->createContextMenu());
    const QList<QAction*> actions = menu->actions();
    // The preview's item, then the About item.
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions.first()->text(), QStringLiteral("出力プレビュー(&P)..."));
    QCOMPARE(actions.last()->text(), QStringLiteral("バージョン情報 TABWELDGUI(&A)..."));

    d.dialog->show();
    bool opened = false;
    QStringList texts;
    closeNextModalBox(opened, texts);
    actions.last()->trigger();
    QVERIFY(opened);
    // The program is named as this system names it.
    QCOMPARE(texts, (QStringList{"バージョン情報 TABWELDGUI", "TABWELD Version 1.3", "TABWELDGUI"}));
    // Escape closed the About box only; the main dialog stays.
    QVERIFY(d.dialog->isVisible());
}

// The box's hand edits reach the clipboard only; 実行 runs the dialog's
// own choices: its tool tip says so where the user edits.
void MainDialogTest::commandLineBoxSaysItsEditsAreForTheClipboard() {
    DialogDriver d;
    QCOMPARE(d.control(IDC_COMMAND_LINE)->toolTip(),
             QStringLiteral("この欄を書き換えても、クリップボードにコピーされるだけです。\n"
                            "「実行」はこの画面で選んだファイル、キー、出力項目、オプションで実行します。"));
}

QTEST_MAIN(MainDialogTest)
#include "tst_main_dialog.moc"
