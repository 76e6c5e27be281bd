// Output item list: adding selected base and master columns (button and
// double-click), deleting (button and Delete key) with the row selected
// afterwards, select all and none, and the output items text.
#include "dialog_driver.h"

#include <QtTest>

using namespace tabweld::gui;
using namespace tabweld::gui::test;

// init gives every test and every data row a fresh dialog with base columns a, b, c and master
// columns x, y loaded. The tests select rows, add or delete, and compare up to three views of the
// same list: the marks shown in its rows, outputSpec in the state, and the bracketed argument that
// ends the command line.
class OutputItemsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void selectedRowsGoInTopDownWhateverTheClickOrder();
    void sameColumnTwiceGivesTwoItems();
    void doubleClickAddsEverySelectedRow_data();
    void doubleClickAddsEverySelectedRow();
    void addingWithNothingSelectedDoesNothing();
    void deleteSelectsTheFollowingRow_data();
    void deleteSelectsTheFollowingRow();
    void deleteWithNothingSelectedShowsMessage_data();
    void deleteWithNothingSelectedShowsMessage();
    void holdingDeleteEmptiesTheList();
    void itemsOutliveANewBaseFile();
    void columnsBeyond999AreLeftOutWithAMessage_data();
    void columnsBeyond999AreLeftOutWithAMessage();

private:
    // Rebuilt by init, so nothing selected or added in one test reaches the next. The new driver
    // is built before the assignment destroys the old one, so two dialogs exist for a moment.
    std::unique_ptr<DialogDriver> d;
    // Adds B1, B2, M1, M2, B3 to the output list.
    void addFiveItems();
};

void OutputItemsTest::init() {
    d = std::make_unique<DialogDriver>();
    d->loadFiles("a,b,c\r\n", "x,y\r\n");
}

// Three separate clicks put base items on both sides of the master items, so that the deletion
// tests can tell rows apart by their marks and notice a wrong order. Nothing is left selected in
// the output list.
void OutputItemsTest::addFiveItems() {
    d->select(IDC_BASE_COLUMNS, {0, 1});
    d->click(IDC_BASE_TO_OUTPUT);
    d->select(IDC_MASTER_COLUMNS, {0, 1});
    d->click(IDC_MASTER_TO_OUTPUT);
    d->select(IDC_BASE_COLUMNS, {2});
    d->click(IDC_BASE_TO_OUTPUT);
    QCOMPARE(d->marks(IDC_OUTPUT_COLUMNS), (QStringList{"B1", "B2", "M1", "M2", "B3"}));
}

// Base rows 2 and 0 are clicked in that order, yet B1 has to come before B3. An output row shows
// its number, its mark and the column name.
void OutputItemsTest::selectedRowsGoInTopDownWhateverTheClickOrder() {
    ColumnListView* base = d->list(IDC_BASE_COLUMNS);
    d->dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(d->dialog.get()));
    // The user clicks row 3 first, then Ctrl-clicks row 1.
    QTest::mouseClick(base->viewport(), Qt::LeftButton, Qt::NoModifier, base->visualRect(base->model()->index(2, 2)).center());
    QTest::mouseClick(base->viewport(), Qt::LeftButton, Qt::ControlModifier, base->visualRect(base->model()->index(0, 2)).center());
    QCOMPARE(base->selectedCount(), 2);
    d->click(IDC_BASE_TO_OUTPUT);
    QCOMPARE(d->row(IDC_OUTPUT_COLUMNS, 0), (QStringList{"1", "B1", "a"}));
    QCOMPARE(d->row(IDC_OUTPUT_COLUMNS, 1), (QStringList{"2", "B3", "c"}));
    QCOMPARE(QString::fromStdString(d->state().outputSpec), QStringLiteral("B1,B3"));
    QVERIFY(d->commandLine().endsWith("\"[B1,B3]\""));
    // The source keeps its selection; the output list has none.
    QCOMPARE(base->selectedCount(), 2);
    QCOMPARE(d->list(IDC_OUTPUT_COLUMNS)->selectedCount(), 0);
}

void OutputItemsTest::sameColumnTwiceGivesTwoItems() {
    d->select(IDC_BASE_COLUMNS, {1});
    d->click(IDC_BASE_TO_OUTPUT);
    // This works without selecting again because adding leaves the source selection in place. The
    // second item is not dropped as a duplicate.
    d->click(IDC_BASE_TO_OUTPUT);
    QCOMPARE(QString::fromStdString(d->state().outputSpec), QStringLiteral("B2,B2"));
    QCOMPARE(d->list(IDC_OUTPUT_COLUMNS)->itemCount(), 2);
}

void OutputItemsTest::doubleClickAddsEverySelectedRow_data() {
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("spec");
    QTest::newRow("base") << int(IDC_BASE_COLUMNS) << "B1,B2,B3";
    QTest::newRow("master") << int(IDC_MASTER_COLUMNS) << "M1,M2";
}

// The double-click lands on no row, where Qt's doubleClicked signal is not emitted, so adding must
// not depend on that signal. What goes in follows from the selection, not from the spot hit.
void OutputItemsTest::doubleClickAddsEverySelectedRow() {
    QFETCH(int, list);
    QFETCH(QString, spec);
    ColumnListView* view = d->list(list);
    d->dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(d->dialog.get()));
    for (int r = 0; r < view->itemCount(); ++r) view->setItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    // A double-click below the rows, on no row at all.
    const QPoint empty(5, view->viewport()->height() - 3);
    QVERIFY(!view->indexAt(empty).isValid());
    // In ExtendedSelection mode a press on empty space clears the selection, which would leave
    // nothing to add.
    view->setSelectionMode(QAbstractItemView::NoSelection);  // the clicks keep the selection
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, empty);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QCOMPARE(QString::fromStdString(d->state().outputSpec), spec);
    QVERIFY(d->commandLine().endsWith("\"[" + spec + "]\""));
}

// Unlike deleting with nothing selected, both ways of adding stay silent.
void OutputItemsTest::addingWithNothingSelectedDoesNothing() {
    d->dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(d->dialog.get()));
    ColumnListView* master = d->list(IDC_MASTER_COLUMNS);
    master->clearSelection();
    d->click(IDC_MASTER_TO_OUTPUT);
    master->setSelectionMode(QAbstractItemView::NoSelection);
    QTest::mouseDClick(master->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, master->viewport()->height() - 3));
    QCOMPARE(d->list(IDC_OUTPUT_COLUMNS)->itemCount(), 0);
    QVERIFY(d->state().outputSpec.empty());
    QVERIFY(d->prompts.shown.isEmpty());
}

// The row selected afterwards is the one that followed the last deleted row, at its new place, or
// the last row left if none followed. Rows 1 and 3: row 4 (B3) moves up by two and is selected as
// row 2. Rows 3 and 4: nothing follows, so M1 at row 2 is taken. With all rows gone there is none,
// given as -1.
void OutputItemsTest::deleteSelectsTheFollowingRow_data() {
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("selectedAfter");
    QTest::newRow("rows 1 and 3") << QList<int>{1, 3} << QStringList{"B1", "M1", "B3"} << 2;
    QTest::newRow("last row") << QList<int>{4} << QStringList{"B1", "B2", "M1", "M2"} << 3;
    QTest::newRow("first row") << QList<int>{0} << QStringList{"B2", "M1", "M2", "B3"} << 0;
    QTest::newRow("rows 3 and 4") << QList<int>{3, 4} << QStringList{"B1", "B2", "M1"} << 2;
    QTest::newRow("all rows") << QList<int>{0, 1, 2, 3, 4} << QStringList{} << -1;
}

void OutputItemsTest::deleteSelectsTheFollowingRow() {
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, left);
    QFETCH(int, selectedAfter);
    addFiveItems();
    ColumnListView* out = d->list(IDC_OUTPUT_COLUMNS);
    // The focus sits on M1 whatever is deleted, so a selection that merely followed the focus
    // would show up: after deleting row 4 it would be row 2 instead of 3.
    out->setItemState(2, LVIS_FOCUSED, LVIS_FOCUSED);
    for (int r : selected) out->setItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    d->click(IDC_OUTPUT_DELETE);
    QCOMPARE(d->marks(IDC_OUTPUT_COLUMNS), left);
    QCOMPARE(QString::fromStdString(d->state().outputSpec), left.join(u','));
    QVERIFY(d->commandLine().endsWith("\"[" + left.join(u',') + "]\""));
    QCOMPARE(out->selectedCount(), selectedAfter < 0 ? 0 : 1);
    QCOMPARE(out->nextSelected(-1), selectedAfter);
    for (int r = 0; r < out->itemCount(); ++r) QCOMPARE(out->itemText(r, 0), QString::number(r + 1));
    QVERIFY(d->prompts.shown.isEmpty());
}

void OutputItemsTest::deleteWithNothingSelectedShowsMessage_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("button") << false;
    QTest::newRow("Delete key") << true;
}

void OutputItemsTest::deleteWithNothingSelectedShowsMessage() {
    QFETCH(bool, byKey);
    addFiveItems();
    if (byKey)
        QTest::keyClick(d->list(IDC_OUTPUT_COLUMNS), Qt::Key_Delete);
    else
        d->click(IDC_OUTPUT_DELETE);
    QCOMPARE(d->prompts.shown.size(), 1);
    QCOMPARE(d->prompts.shown[0].text, QStringLiteral("削除する項目が選択されていません。"));
    QCOMPARE(d->prompts.shown[0].icon, MessageIcon::Information);
    QCOMPARE(d->list(IDC_OUTPUT_COLUMNS)->itemCount(), 5);
}

// Repeated presses without a release stand for a held key. Each deletion selects the following
// row, so the next press has something to delete: starting at row 1, B2, M1, M2 and B3 go in turn,
// then the selection falls back to B1.
void OutputItemsTest::holdingDeleteEmptiesTheList() {
    addFiveItems();
    ColumnListView* out = d->list(IDC_OUTPUT_COLUMNS);
    out->setItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    QStringList seen;
    // Exactly as many presses as there are items: one more would find nothing selected and bring
    // up the message, and the check for no prompts at the end would fail.
    for (int repeat = 0; repeat < 5; ++repeat) {
        QTest::keyPress(out, Qt::Key_Delete);
        seen.append(d->marks(IDC_OUTPUT_COLUMNS).join(u','));
    }
    QTest::keyRelease(out, Qt::Key_Delete);
    QCOMPARE(seen, (QStringList{"B1,M1,M2,B3", "B1,M2,B3", "B1,B3", "B1", ""}));
    QVERIFY(d->state().outputSpec.empty());
    QVERIFY(d->commandLine().endsWith("\"[]\""));
    // Other keys in the list delete nothing.
    d->select(IDC_BASE_COLUMNS, {0});
    d->click(IDC_BASE_TO_OUTPUT);
    out->setItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    QTest::keyClick(out, Qt::Key_Backspace);
    QTest::keyClick(out, Qt::Key_A);
    QCOMPARE(out->itemCount(), 1);
    QVERIFY(d->prompts.shown.isEmpty());
}

// An item keeps the mark and name it had when it was added. Typing the path of a one-column file
// reloads the base list, but B3 stays although the new file has no third column.
void OutputItemsTest::itemsOutliveANewBaseFile() {
    d->select(IDC_BASE_COLUMNS, {2});
    d->click(IDC_BASE_TO_OUTPUT);
    d->type(IDC_BASE_PATH, d->writeFile(QStringLiteral("short.csv"), "only\r\n"));
    QCOMPARE(d->list(IDC_BASE_COLUMNS)->itemCount(), 1);
    QCOMPARE(d->row(IDC_OUTPUT_COLUMNS, 0), (QStringList{"1", "B3", "c"}));
    QCOMPARE(QString::fromStdString(d->state().outputSpec), QStringLiteral("B3"));
}

// The engine takes output items of at most three digits: a selection that
// reaches beyond column 999 adds the rest and says at once why some were
// left out.
void OutputItemsTest::columnsBeyond999AreLeftOutWithAMessage_data() {
    QTest::addColumn<bool>("base");
    QTest::addColumn<QList<int>>("rows");  // 0-based
    QTest::addColumn<QStringList>("marks");
    // Rows count from 0, so row 998 is column 999, the last one accepted. Rows 999 and 1100 are
    // columns 1000 and 1101 and are left out, while the other three go in.
    QTest::newRow("base, around the limit")
        << true << QList<int>{0, 997, 998, 999, 1100} << QStringList{"B1", "B998", "B999"};
    QTest::newRow("master, only beyond") << false << QList<int>{999, 1000} << QStringList{};
    QTest::newRow("master, up to 999") << false << QList<int>{998} << QStringList{"M999"};
}

void OutputItemsTest::columnsBeyond999AreLeftOutWithAMessage() {
    QFETCH(bool, base);
    QFETCH(QList<int>, rows);
    QFETCH(QStringList, marks);
    const QByteArray wide = QByteArray(1200, ',') + "\r\n";  // 1201 columns
    d->type(IDC_BASE_PATH, d->writeFile(QStringLiteral("wide base.csv"), wide));
    d->type(IDC_MASTER_PATH, d->writeFile(QStringLiteral("wide master.csv"), wide));
    const int list = base ? IDC_BASE_COLUMNS : IDC_MASTER_COLUMNS;
    ColumnListView* view = d->list(list);
    view->clearSelection();
    for (int r : rows) view->setItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    d->click(base ? IDC_BASE_TO_OUTPUT : IDC_MASTER_TO_OUTPUT);
    QCOMPARE(d->marks(IDC_OUTPUT_COLUMNS), marks);
    QCOMPARE(QString::fromStdString(d->state().outputSpec), marks.join(u','));
    // The last entry decides because each data row lists its rows in ascending order. Two columns
    // left out still give a single message.
    const bool leftOut = rows.last() >= 999;
    QCOMPARE(d->prompts.shown.size(), leftOut ? 1 : 0);
    if (leftOut) {
        QCOMPARE(d->prompts.shown[0].text,
                 QStringLiteral("出力項目に設定できるのは項目番号1～999の項目だけです。\n"
                                "1000以降の項目は設定しませんでした。"));
        QCOMPARE(d->prompts.shown[0].icon, MessageIcon::Information);
        QCOMPARE(d->prompts.shown[0].buttons, MessageButtons::Ok);
    }
}

QTEST_MAIN(OutputItemsTest)
#include "tst_output_items.moc"
