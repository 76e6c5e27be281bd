// The main dialog as a whole: built from its template, its start-up state,
// Enter and Escape, closing, and the About box.
#include "dialog_driver.h"
#include "dialog_template.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <map>

using namespace tabweld::gui;
using namespace tabweld::gui::test;

// Checks the dialog from the outside. Each test builds a DialogDriver of its own, so nothing
// carries over between tests and their order does not matter. Controls are reached through their
// IDs, and template rectangles are converted to pixels with the dialog's own font, so that the
// expected positions follow whatever font the platform supplies. Tests that depend on exposure or
// on key presses show the dialog and wait for it before they go on; the About box tests arrange
// for the modal box to be closed before they open it.
class MainDialogTest : public QObject {
    Q_OBJECT
private slots:
    void startsWithInnerJoinEmptyListsAndFocusInBasePath();
    void listViewsShowTheirHeadersWithGridAndRowSelection_data();
    void listViewsShowTheirHeadersWithGridAndRowSelection();
    void narrowColumnsWidenToTheirWidestText_data();
    void narrowColumnsWidenToTheirWidestText();
    void controlsHaveTheirCaptionsAndDialogUnitRectangles_data();
    void controlsHaveTheirCaptionsAndDialogUnitRectangles();
    void tabOrderFollowsTheTemplate();
    void windowHasCaptionTemplateSizeAndNoDefaultButton();
    void grownWindowGivesTheRoomToTheListsAndTheCommandLine();
    void enterChangesNothingInAnyControl_data();
    void enterChangesNothingInAnyControl();
    void escapeDoesNotClose();
    void exitButtonAndCloseBoxClose_data();
    void exitButtonAndCloseBoxClose();
    void aboutItemInContextMenuOpensAboutBox();
    void aboutCommandRange_data();
    void aboutCommandRange();
    void engineIsLookedForNextToTheProgramWhateverItsName();
};

void MainDialogTest::startsWithInnerJoinEmptyListsAndFocusInBasePath() {
    DialogDriver d;
    QVERIFY(qobject_cast<QRadioButton*>(d.control(IDC_MATCHED_ONLY))->isChecked());
    QVERIFY(!qobject_cast<QRadioButton*>(d.control(IDC_ALL_BASE))->isChecked());
    for (int id : {IDC_BASE_COLUMNS, IDC_MASTER_COLUMNS, IDC_OUTPUT_COLUMNS})
        QCOMPARE(d.list(id)->itemCount(), 0);
    // Asked of the dialog, not of the application: the window has not been shown, so no widget has
    // the real focus yet, but the dialog already knows which child will get it.
    QCOMPARE(d.dialog->focusWidget(), d.control(IDC_BASE_PATH));
    // With nothing entered, every argument is still present and quoted, and the keys and the last
    // argument keep their empty brackets.
    QCOMPARE(d.commandLine(), QStringLiteral("TABWELD \"\" \"\" \"\" \"()()\" \"[]\""));
    QCOMPARE(d.state().nextKeyNumber, 1);
    QVERIFY(d.state().joinOption.empty());
    QVERIFY(d.prompts.shown.isEmpty());
}

void MainDialogTest::listViewsShowTheirHeadersWithGridAndRowSelection_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("titles");
    const QStringList columnTitles{"項目", "キー", "内容"};
    // The ID is cast because a test data value must have exactly the type its column was declared
    // with.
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
    // Widths of the empty lists. The first two are minimums that rows can widen; the third takes
    // up extra room when the list grows.
    const int widths[] = {40, 40, 180};
    for (int c = 0; c < 3; ++c) {
        QCOMPARE(view->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
        QCOMPARE(view->columnWidth(c), widths[c]);
    }
    QVERIFY(view->showGrid());
    QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
    // Several rows can be selected at once, which the buttons that act on a selection rely on.
    QCOMPARE(view->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(view->verticalHeader()->isHidden());
}

// The number and mark columns keep the template's widths as their least and
// grow to their widest text and title, also with a larger font (as under
// QT_FONT_DPI=144): no row number, mark or title is cut.
void MainDialogTest::narrowColumnsWidenToTheirWidestText_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<double>("fontScale");
    // Two scales for two lists make four rows; the scale is written into each row's name to keep
    // the names distinct.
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
    // Set before the files are loaded, so the columns are filled with the scaled font already in
    // place.
    d.dialog->setFont(font);
    // 10,500 base columns; 1,998 output items up to M999.
    d.loadFiles(QByteArray(10499, ',') + "\r\n", QByteArray(998, ',') + "\r\n");
    // 998 commas make 999 master columns. The selection must survive the first click on the output
    // button, as the second click adds the same 999 again: 2 x 999 = 1,998 items. A column may
    // thus appear in the output more than once.
    d.click(IDC_MASTER_SELECT_ALL);
    d.click(IDC_MASTER_TO_OUTPUT);
    d.click(IDC_MASTER_TO_OUTPUT);
    d.dialog->show();
    // Column widths and the scroll position are only meaningful once the window has been laid out
    // and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(d.dialog.get()));
    ColumnListView* view = d.list(id);
    const QAbstractItemView* items = view;  // where the size hint is public
    // Qt's table view works out a column's size hint from the rows in and near the visible part,
    // not from all rows. The widest numbers are at the end, so they have to be in view before they
    // are measured.
    view->scrollToBottom();
    // Makes sure the list really reached the intended length; with fewer rows the width checks
    // below could pass without testing wide numbers.
    QCOMPARE(view->itemText(view->itemCount() - 1, 0),
             QString::number(id == IDC_BASE_COLUMNS ? 10500 : 1998));
    for (int c : {0, 1}) {
        QVERIFY(view->columnWidth(c) >= 40);
        QVERIFY2(view->columnWidth(c) >= items->sizeHintForColumn(c),
                 qPrintable(QStringLiteral("column %1: %2 < %3")
                                .arg(c)
                                .arg(view->columnWidth(c))
                                .arg(items->sizeHintForColumn(c))));
        // The header title has to fit too, as it can be wider than the cells below it.
        QVERIFY(view->columnWidth(c) >= view->horizontalHeader()->sectionSizeHint(c));
    }
}

void MainDialogTest::controlsHaveTheirCaptionsAndDialogUnitRectangles_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("units");
    // An empty caption marks a control that is not a button; the test compares captions for
    // buttons only. The rectangle is x, y, width and height in dialog units.
    QTest::newRow("base path") << int(IDC_BASE_PATH) << QString() << QRect(13, 22, 122, 13);
    QTest::newRow("base browse") << int(IDC_BASE_BROWSE) << "参照" << QRect(139, 21, 25, 15);
    QTest::newRow("base columns") << int(IDC_BASE_COLUMNS) << QString() << QRect(13, 43, 151, 77);
    QTest::newRow("base all") << int(IDC_BASE_SELECT_ALL) << "全選択" << QRect(12, 126, 33, 16);
    QTest::newRow("base none") << int(IDC_BASE_SELECT_NONE) << "全解除" << QRect(49, 126, 33, 16);
    QTest::newRow("base to output") << int(IDC_BASE_TO_OUTPUT) << "出力項目に設定" << QRect(110, 126, 55, 16);
    QTest::newRow("master path") << int(IDC_MASTER_PATH) << QString() << QRect(221, 22, 122, 13);
    QTest::newRow("master browse") << int(IDC_MASTER_BROWSE) << "参照" << QRect(348, 21, 25, 15);
    QTest::newRow("master columns") << int(IDC_MASTER_COLUMNS) << QString() << QRect(221, 43, 151, 77);
    QTest::newRow("master all") << int(IDC_MASTER_SELECT_ALL) << "全選択" << QRect(220, 126, 33, 16);
    QTest::newRow("master none") << int(IDC_MASTER_SELECT_NONE) << "全解除" << QRect(257, 126, 33, 16);
    QTest::newRow("master to output") << int(IDC_MASTER_TO_OUTPUT) << "出力項目に設定" << QRect(318, 126, 55, 16);
    QTest::newRow("key set") << int(IDC_KEY_SET) << "キー設定" << QRect(176, 75, 33, 16);
    QTest::newRow("key clear") << int(IDC_KEY_CLEAR) << "キー解除" << QRect(176, 98, 33, 16);
    QTest::newRow("output path") << int(IDC_OUTPUT_PATH) << QString() << QRect(13, 170, 122, 13);
    QTest::newRow("output browse") << int(IDC_OUTPUT_BROWSE) << "参照" << QRect(139, 169, 25, 15);
    QTest::newRow("output columns") << int(IDC_OUTPUT_COLUMNS) << QString() << QRect(13, 192, 151, 77);
    QTest::newRow("output all") << int(IDC_OUTPUT_SELECT_ALL) << "全選択" << QRect(12, 275, 33, 16);
    QTest::newRow("output none") << int(IDC_OUTPUT_SELECT_NONE) << "全解除" << QRect(49, 275, 33, 16);
    QTest::newRow("output delete") << int(IDC_OUTPUT_DELETE) << "出力項目を削除" << QRect(109, 275, 55, 15);
    QTest::newRow("matched only") << int(IDC_MATCHED_ONLY) << "キーが一致するデータのみ出力" << QRect(201, 168, 109, 10);
    QTest::newRow("all base") << int(IDC_ALL_BASE) << "すべてのベースファイルデータを出力" << QRect(201, 184, 111, 9);
    QTest::newRow("command line") << int(IDC_COMMAND_LINE) << QString() << QRect(189, 223, 182, 45);
    QTest::newRow("clear") << int(IDC_CLEAR) << "クリア" << QRect(189, 274, 51, 15);
    QTest::newRow("copy") << int(IDC_COPY) << "クリップボード" << QRect(255, 274, 51, 15);
    QTest::newRow("run") << int(IDC_RUN) << "実行" << QRect(321, 274, 50, 16);
    QTest::newRow("exit") << int(IDCANCEL) << "終了" << QRect(321, 303, 50, 16);
}

void MainDialogTest::controlsHaveTheirCaptionsAndDialogUnitRectangles() {
    QFETCH(int, id);
    QFETCH(QString, caption);
    QFETCH(QRect, units);
    DialogDriver d;
    QWidget* widget = d.control(id);
    QVERIFY(widget);
    // The dialog's own lookup and the driver's must lead to the same widget for an ID.
    QCOMPARE(findControl(d.dialog.get(), id), widget);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) QCOMPARE(button->text(), caption);
    // Dialog units scale with the font, so the conversion must use the font the dialog actually
    // has.
    const DialogUnits du(d.dialog->font());
    const QRect pixels = du.toPixels(units.x(), units.y(), units.width(), units.height());
    // Radio buttons are no tab stops; every other control is. A radio
    // button may be wider than its template rectangle to show its caption.
    const bool radio = qobject_cast<QRadioButton*>(widget) != nullptr;
    if (radio) {
        QCOMPARE(widget->pos(), pixels.topLeft());
        QCOMPARE(widget->height(), pixels.height());
        QVERIFY(widget->width() >= pixels.width());
        QVERIFY(widget->width() >= widget->sizeHint().width());
    } else {
        QCOMPARE(widget->geometry(), pixels);
    }
    // Click focus still lets the mouse give a radio button the focus, while strong focus adds the
    // Tab key.
    QCOMPARE(widget->focusPolicy(), radio ? Qt::ClickFocus : Qt::StrongFocus);
}

// Walks Qt's focus chain from the first control and expects the others in template order. The
// array has 25 entries: the 27 controls of the rectangle test less the two radio buttons, which
// are no tab stops.
void MainDialogTest::tabOrderFollowsTheTemplate() {
    DialogDriver d;
    const int order[] = {IDC_BASE_PATH,       IDC_BASE_BROWSE,        IDC_BASE_COLUMNS,
                         IDC_BASE_SELECT_ALL, IDC_BASE_SELECT_NONE,   IDC_BASE_TO_OUTPUT,
                         IDC_MASTER_PATH,     IDC_MASTER_BROWSE,      IDC_MASTER_COLUMNS,
                         IDC_MASTER_SELECT_ALL, IDC_MASTER_SELECT_NONE, IDC_MASTER_TO_OUTPUT,
                         IDC_KEY_SET,         IDC_KEY_CLEAR,          IDC_OUTPUT_PATH,
                         IDC_OUTPUT_BROWSE,   IDC_OUTPUT_COLUMNS,     IDC_OUTPUT_SELECT_ALL,
                         IDC_OUTPUT_SELECT_NONE, IDC_OUTPUT_DELETE,   IDC_COMMAND_LINE,
                         IDC_CLEAR,           IDC_COPY,               IDC_RUN,
                         IDCANCEL};
    QWidget* widget = d.control(order[0]);
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QWidget* next = widget->nextInFocusChain();
        // The chain also links widgets that Tab does not stop at, and the dialog itself, which is
        // not its own ancestor. They are stepped over, so only real tab stops are compared.
        while (next->focusPolicy() != Qt::StrongFocus || !d.dialog->isAncestorOf(next))
            next = next->nextInFocusChain();
        QCOMPARE(next, d.control(order[i]));
        widget = next;
    }
}

void MainDialogTest::windowHasCaptionTemplateSizeAndNoDefaultButton() {
    DialogDriver d;
    QCOMPARE(d.dialog->windowTitle(), QStringLiteral("TABWELD"));
    const DialogUnits du(d.dialog->font());
    const QSize size = du.toPixels(0, 0, 387, 325).size();
    QCOMPARE(d.dialog->size(), size);
    // The starting size is also the smallest: the window can grow but not shrink below the
    // template.
    QCOMPARE(d.dialog->minimumSize(), size);
    QVERIFY(d.dialog->maximumSize().width() > size.width());
    QVERIFY(d.dialog->windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(d.dialog->windowFlags() & Qt::WindowMinimizeButtonHint);
    // There is no OK control, so nothing can stand in as the target of Enter.
    QVERIFY(!d.control(IDOK));
    // Qt turns autoDefault on for push buttons inside a dialog, and Enter would then press one of
    // them. It has to be switched off on each button.
    for (QPushButton* button : d.dialog->findChildren<QPushButton*>()) {
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
    QVERIFY(!d.dialog->windowIcon().isNull());
}

// Beyond the template's size the three column lists and the command line
// box take the extra room (half the width and half the height each, as
// their panels do); every button keeps its size. Back at the template's
// size every control stands where the template has it.
void MainDialogTest::grownWindowGivesTheRoomToTheListsAndTheCommandLine() {
    DialogDriver d;
    std::map<QWidget*, QRect> original;
    // Geometry is relative to the parent, so only direct children can be compared in the dialog's
    // coordinates. It is recorded before the resize, as the reference for both the grown and the
    // restored window.
    for (QWidget* child : d.dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        original[child] = child->geometry();
    // Each panel gets half of the growth: 200 x 120 more for the window means 100 x 60 more for
    // each list and for the command line box.
    d.dialog->resize(d.dialog->size() + QSize(200, 120));
    d.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.dialog.get()));
    for (int id : {IDC_BASE_COLUMNS, IDC_MASTER_COLUMNS, IDC_OUTPUT_COLUMNS, IDC_COMMAND_LINE}) {
        QWidget* grown = d.control(id);
        QCOMPARE(grown->size(), original[grown].size() + QSize(100, 60));
        // A grown list gives its room to the titles.
        if (auto* list = qobject_cast<ColumnListView*>(grown)) QCOMPARE(list->columnWidth(2), 280);
    }
    // A button missing from the recorded direct children would get an empty rectangle from the map
    // and fail the comparison.
    for (QPushButton* button : d.dialog->findChildren<QPushButton*>())
        QCOMPARE(button->size(), original[button].size());
    const QRect exit = d.control(IDCANCEL)->geometry();
    // The exit button moves by the full growth, not by half, and so keeps its distance from the
    // bottom right corner.
    QCOMPARE(exit.topLeft(), original[d.control(IDCANCEL)].topLeft() + QPoint(200, 120));
    QVERIFY(d.dialog->rect().contains(exit));
    // No two controls of the same row overlap: the key buttons stay
    // between the two column lists.
    QVERIFY(d.control(IDC_KEY_SET)->geometry().left() > d.control(IDC_BASE_COLUMNS)->geometry().right());
    QVERIFY(d.control(IDC_KEY_SET)->geometry().right() < d.control(IDC_MASTER_COLUMNS)->geometry().left());

    d.dialog->resize(d.dialog->minimumSize());
    // The window system may carry out the resize of a visible window later, so the size is polled
    // before the positions are compared.
    QTRY_COMPARE(d.dialog->size(), d.dialog->minimumSize());
    for (const auto& [child, geometry] : original) QCOMPARE(child->geometry(), geometry);
    QCOMPARE(d.list(IDC_BASE_COLUMNS)->columnWidth(2), 180);
}

void MainDialogTest::enterChangesNothingInAnyControl_data() {
    QTest::addColumn<int>("id");
    // Covers text fields, a list, a radio button and push buttons, among them run and exit, where
    // Enter could do the most.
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
    // Taken after loading, so that the comparison starts from a line with file names in it.
    const QString before = d.commandLine();
    d.control(id)->setFocus();
    QTest::keyClick(d.control(id), Qt::Key_Return);
    // Return and the keypad's Enter are different key codes in Qt, and either could set something
    // off.
    QTest::keyClick(d.control(id), Qt::Key_Enter, Qt::KeypadModifier);
    // Enter on the focused exit button would have hidden the dialog if it pressed the button.
    QVERIFY(d.dialog->isVisible());
    QCOMPARE(d.commandLine(), before);
    // The command line box must not take the key as a line break either.
    QVERIFY(!d.commandLine().contains(u'\n'));
    QVERIFY(d.prompts.shown.isEmpty());
    QCOMPARE(d.prompts.unscripted, 0);
}

// QDialog answers Escape with reject, which would close the window. A key that a child control
// ignores goes on to its parent, so the key is tried from several kinds of control, the exit
// button included.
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
    // Both ways end with the same result. The driver still owns the dialog, so closing hides it
    // and its result can be read afterwards.
    QCOMPARE(d.dialog->result(), int(QDialog::Rejected));
}

// Closes the modal box that opens next and reports its texts.
static void closeNextModalBox(bool& opened, QStringList& texts) {
    // The zero timer fires when an event loop next runs, and for a modal box that is the box's own
    // loop. It must therefore be set before the box is opened, since opening blocks the caller.
    // The lambda holds references, so both variables must live until the timer has fired.
    QTimer::singleShot(0, [&opened, &texts] {
        QWidget* modal = QApplication::activeModalWidget();
        // No box is open: the caller's flag stays false.
        if (!modal) return;
        opened = true;
        // The title comes first, then the labels that have text; a label holding just an image is
        // passed over.
        texts.append(modal->windowTitle());
        for (QLabel* label : modal->findChildren<QLabel*>())
            if (!label->text().isEmpty()) texts.append(label->text());
        // Ends the box's loop and lets the blocked test continue.
        QTest::keyClick(modal, Qt::Key_Escape);
    });
}

void MainDialogTest::aboutItemInContextMenuOpensAboutBox() {
    DialogDriver d;
    // The caller owns the menu, so it is deleted when the test ends.
    std::unique_ptr<QMenu> menu(d.dialog->createContextMenu());
    const QList<QAction*> actions = menu->actions();
    QCOMPARE(actions.size(), 1);
    QCOMPARE(actions.last()->text(), QStringLiteral("バージョン情報 TABWELDGUI(&A)..."));

    d.dialog->show();
    bool opened = false;
    QStringList texts;
    closeNextModalBox(opened, texts);
    // Returns only after the box has been closed, so the flag and the texts are complete on the
    // next line.
    actions.last()->trigger();
    QVERIFY(opened);
    QCOMPARE(texts, (QStringList{"バージョン情報 TABWELDGUI", "TABWELD Version 1.3",
                                 "TABWELDGUI.exe"}));
    // Escape closed the About box only; the main dialog stays.
    QVERIFY(d.dialog->isVisible());
}

void MainDialogTest::aboutCommandRange_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("opens");
    // The low four bits of the command do not count: 0x0013 and 0x001F both reduce to 0x0010 and
    // open the box, while 0x0020 and 0x0000 do not.
    QTest::newRow("0x0010") << 0x0010 << true;
    QTest::newRow("0x0013") << 0x0013 << true;
    QTest::newRow("0x001F") << 0x001F << true;
    QTest::newRow("0x0020") << 0x0020 << false;
    QTest::newRow("0x0000") << 0x0000 << false;
}

void MainDialogTest::aboutCommandRange() {
    QFETCH(int, command);
    QFETCH(bool, opens);
    DialogDriver d;
    bool opened = false;
    QStringList texts;
    closeNextModalBox(opened, texts);
    // Called directly, so values that no menu item sends can be tried as well.
    d.dialog->OnSysCommand(command);
    // In the cases without a box the timer is still pending here. Running it now also keeps it
    // from firing after the two variables it refers to are gone.
    QCoreApplication::processEvents();  // the closer runs now if no box opened
    QCOMPARE(opened, opens);
}

void MainDialogTest::engineIsLookedForNextToTheProgramWhateverItsName() {
    // The program's path has a space in its directory and a file name unlike the engine's. The
    // directory keeps its closing slash, and the engine path is that directory plus TABWELD, so
    // renaming the program changes nothing.
    DialogDriver d(QStringLiteral("/opt/some tools/renamed-dialog"));
    QCOMPARE(QString::fromStdString(d.state().ownDirectory), QStringLiteral("/opt/some tools/"));
    QCOMPARE(QString::fromStdString(d.state().enginePath), QStringLiteral("/opt/some tools/TABWELD"));
    QCOMPARE(QString::fromStdString(d.state().engineName), QStringLiteral("TABWELD"));
}

// Supplies main with the QApplication that the widgets need. The moc output is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(MainDialogTest)
#include "tst_main_dialog.moc"
