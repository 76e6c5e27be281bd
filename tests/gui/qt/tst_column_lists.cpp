// The column and output lists as widgets, under the mouse and the keys: the
// selected rows go in top-down whatever the click order, a double-click
// anywhere adds what is selected, every refill (key set and release) and
// every append (an addition) leaves no row selected, and the Delete key,
// held down, deletes one row per repeat.
#include "dialog_driver.h"

#include <QtTest>

#include <numeric>
#include <vector>

using namespace tabweld::gui;
using namespace tabweld::gui::test;

class ColumnListsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void selectedRowsGoInTopDownWhateverTheClickOrder();
    void doubleClickAnywhereAddsTheSelectedRows_data();
    void doubleClickAnywhereAddsTheSelectedRows();
    void keySetAndReleaseLeaveNoRowSelected();
    void holdingDeleteEmptiesTheList();
    void deleteKeyWithNothingSelectedShowsTheMessage();
    void ctrlASelectsEveryRow_data();
    void ctrlASelectsEveryRow();
    void longTitleShowsWholeCharactersUpToTheCellsBound();

private:
    std::unique_ptr<DialogDriver> d;
};

void ColumnListsTest::init() {
    d = std::make_unique<DialogDriver>();
    d->loadFiles("a,b,c\r\n", "x,y\r\n");
    d->dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(d->dialog.get()));
}

void ColumnListsTest::selectedRowsGoInTopDownWhateverTheClickOrder() {
    ColumnListView* base = d->list(IDC_BASE_COLUMNS);
    // The user clicks row 3 first, then Ctrl-clicks row 1.
    QTest::mouseClick(base->viewport(), Qt::LeftButton, Qt::NoModifier,
                      base->visualRect(base->model()->index(2, 2)).center());
    QTest::mouseClick(base->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      base->visualRect(base->model()->index(0, 2)).center());
    QCOMPARE(base->selectedCount(), 2);
    d->click(IDC_BASE_TO_OUTPUT);
    QCOMPARE(d->row(IDC_OUTPUT_COLUMNS, 0), (QStringList{"1", "B1", "a"}));
    QCOMPARE(d->row(IDC_OUTPUT_COLUMNS, 1), (QStringList{"2", "B3", "c"}));
    // The source keeps its selection; the output list has none.
    QCOMPARE(base->selectedCount(), 2);
    QCOMPARE(d->list(IDC_OUTPUT_COLUMNS)->selectedCount(), 0);
    // A second addition appends behind the rows shown and numbers on.
    d->click(IDC_BASE_TO_OUTPUT);
    QCOMPARE(d->row(IDC_OUTPUT_COLUMNS, 3), (QStringList{"4", "B3", "c"}));
    QCOMPARE(d->list(IDC_OUTPUT_COLUMNS)->selectedCount(), 0);
}

void ColumnListsTest::doubleClickAnywhereAddsTheSelectedRows_data() {
    QTest::addColumn<int>("list");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("itemsText");
    QTest::newRow("base, all selected") << int(IDC_BASE_COLUMNS) << true << "B1,B2,B3";
    QTest::newRow("master, all selected") << int(IDC_MASTER_COLUMNS) << true << "M1,M2";
    QTest::newRow("master, none selected") << int(IDC_MASTER_COLUMNS) << false << "";
}

// A double-click below the rows, on no row at all, adds every selected row
// (and nothing when none is).
void ColumnListsTest::doubleClickAnywhereAddsTheSelectedRows() {
    QFETCH(int, list);
    QFETCH(bool, selected);
    QFETCH(QString, itemsText);
    ColumnListView* view = d->list(list);
    view->clearSelection();
    if (selected) view->selectAllRows();
    const QPoint empty(5, view->viewport()->height() - 3);
    QVERIFY(!view->indexAt(empty).isValid());
    view->setSelectionMode(QAbstractItemView::NoSelection);  // the clicks keep the selection
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, empty);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QCOMPARE(QString::fromStdString(d->state().outputItemsText), itemsText);
    QVERIFY(d->commandLine().endsWith("\"[" + itemsText + "]\""));
    QVERIFY(d->prompts.shown.isEmpty());
}

void ColumnListsTest::keySetAndReleaseLeaveNoRowSelected() {
    d->select(IDC_BASE_COLUMNS, {0, 1});
    d->select(IDC_MASTER_COLUMNS, {1});
    d->click(IDC_KEY_SET);
    QCOMPARE(d->marks(IDC_BASE_COLUMNS), (QStringList{"1", blankShown(), blankShown()}));
    QCOMPARE(d->list(IDC_BASE_COLUMNS)->selectedCount(), 0);
    QCOMPARE(d->list(IDC_MASTER_COLUMNS)->selectedCount(), 0);
    d->select(IDC_BASE_COLUMNS, {0});
    d->select(IDC_MASTER_COLUMNS, {1});
    d->click(IDC_KEY_CLEAR);
    QCOMPARE(d->marks(IDC_MASTER_COLUMNS), (QStringList{blankShown(), blankShown()}));
    QCOMPARE(d->list(IDC_BASE_COLUMNS)->selectedCount(), 0);
    QCOMPARE(d->list(IDC_MASTER_COLUMNS)->selectedCount(), 0);
}

// Each deletion selects the following row, so a held Delete key goes on
// deleting; other keys delete nothing.
void ColumnListsTest::holdingDeleteEmptiesTheList() {
    d->select(IDC_BASE_COLUMNS, {0, 1, 2});
    d->click(IDC_BASE_TO_OUTPUT);
    ColumnListView* out = d->list(IDC_OUTPUT_COLUMNS);
    out->setItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    QStringList seen;
    for (int repeat = 0; repeat < 3; ++repeat) {
        QTest::keyPress(out, Qt::Key_Delete);
        seen.append(d->marks(IDC_OUTPUT_COLUMNS).join(u','));
    }
    QTest::keyRelease(out, Qt::Key_Delete);
    QCOMPARE(seen, (QStringList{"B1,B3", "B1", ""}));
    QVERIFY(d->commandLine().endsWith("\"[]\""));
    d->select(IDC_BASE_COLUMNS, {0});
    d->click(IDC_BASE_TO_OUTPUT);
    out->setItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    QTest::keyClick(out, Qt::Key_Backspace);
    QTest::keyClick(out, Qt::Key_A);
    QCOMPARE(out->itemCount(), 1);
    QVERIFY(d->prompts.shown.isEmpty());
}

void ColumnListsTest::deleteKeyWithNothingSelectedShowsTheMessage() {
    d->select(IDC_BASE_COLUMNS, {0});
    d->click(IDC_BASE_TO_OUTPUT);
    QTest::keyClick(d->list(IDC_OUTPUT_COLUMNS), Qt::Key_Delete);
    QCOMPARE(d->prompts.takeTexts(), QStringList{QStringLiteral("削除する項目が選択されていません。")});
    QCOMPARE(d->list(IDC_OUTPUT_COLUMNS)->itemCount(), 1);
}

void ColumnListsTest::ctrlASelectsEveryRow_data() {
    QTest::addColumn<int>("id");
    QTest::newRow("base") << int(IDC_BASE_COLUMNS);
    QTest::newRow("master") << int(IDC_MASTER_COLUMNS);
    QTest::newRow("output") << int(IDC_OUTPUT_COLUMNS);
}

// Ctrl+A in a list selects its every row, as its 全選択 does: whole rows,
// the focus mark on the last.
void ColumnListsTest::ctrlASelectsEveryRow() {
    QFETCH(int, id);
    d->select(IDC_BASE_COLUMNS, {0, 1, 2});
    d->click(IDC_BASE_TO_OUTPUT);
    ColumnListView* view = d->list(id);
    const int rows = view->itemCount();
    QVERIFY(rows >= 2);
    d->select(id, {1});
    view->setFocus();
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    std::vector<int> all(static_cast<std::size_t>(rows));
    std::iota(all.begin(), all.end(), 0);
    QCOMPARE(view->selectedRows(), all);
    QCOMPARE(view->itemState(rows - 1) & LVIS_FOCUSED, unsigned(LVIS_FOCUSED));
    QCOMPARE(view->itemCount(), rows);
}

// A title longer than a cell holds shows its first 259 UTF-16 units, and
// never half of a character: here the 259th and 260th are one emoji.
void ColumnListsTest::longTitleShowsWholeCharactersUpToTheCellsBound() {
    const QByteArray title = QByteArray(258, 'x') + "\xF0\x9F\x98\x80" + QByteArray(100, 'y');
    d->type(IDC_BASE_PATH, d->writeFile(QStringLiteral("long.csv"), title + ",short\r\n"));
    QCOMPARE(d->row(IDC_BASE_COLUMNS, 0).at(2), QString(258, u'x'));
    QCOMPARE(d->row(IDC_BASE_COLUMNS, 1).at(2), QStringLiteral("short"));
    // The output item keeps the whole title; its cell is cut the same way.
    d->select(IDC_BASE_COLUMNS, {0});
    d->click(IDC_BASE_TO_OUTPUT);
    QCOMPARE(d->row(IDC_OUTPUT_COLUMNS, 0).at(2), QString(258, u'x'));
    QCOMPARE(QByteArray::fromStdString(d->state().outputColumns.at(0).title), title);
}

QTEST_MAIN(ColumnListsTest)
#include "tst_column_lists.moc"
