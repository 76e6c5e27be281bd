// Join key pairing: key set and key release through the dialog's buttons,
// their messages in order, the renumbering, and the key texts.
#include "dialog_driver.h"

#include <QtTest>

using namespace tabweld::gui;
using namespace tabweld::gui::test;

namespace {

// One step of a key scenario: the rows to select (empty: none) and the
// button to click.
struct KeyStep {
    // Only the first selected row of a list takes part in setting a key, so a step may list more
    // rows than will be paired.
    QList<int> baseRows;
    QList<int> masterRows;
    bool set;  // key set, else key release
};

}  // namespace

// Lets a whole list of steps travel as one test data column. The macro specialises a Qt template,
// so it must stand at global scope, after the unnamed namespace.
Q_DECLARE_METATYPE(QList<KeyStep>)

class KeyPairingTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls a slot named X_data first, then runs X once for each row it added. The two
    // names must stay in step.
    void scenarios_data();
    void scenarios();
    void refusedStepsShowTheirMessageAndChangeNothing_data();
    void refusedStepsShowTheirMessageAndChangeNothing();
    void setAndReleaseLeaveNoRowSelected();
    void manyPairsAndWideColumnNumbersAreNotCut();

private:
    // Kept out of the slots section, or Qt Test would try to take it for a test.
    static void run(DialogDriver& d, const KeyStep& step);
};

// Clears both lists before selecting, because a refused step leaves its rows selected and they
// would otherwise leak into the next step.
void KeyPairingTest::run(DialogDriver& d, const KeyStep& step) {
    d.list(IDC_BASE_COLUMNS)->clearSelection();
    d.list(IDC_MASTER_COLUMNS)->clearSelection();
    for (int r : step.baseRows) d.list(IDC_BASE_COLUMNS)->setItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    for (int r : step.masterRows) d.list(IDC_MASTER_COLUMNS)->setItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    d.click(step.set ? IDC_KEY_SET : IDC_KEY_CLEAR);
}

// Rows here are 0-based; the lists and the key texts count from 1.
void KeyPairingTest::scenarios_data() {
    QTest::addColumn<QList<KeyStep>>("steps");
    QTest::addColumn<QStringList>("baseMarks");
    QTest::addColumn<QStringList>("masterMarks");
    QTest::addColumn<QString>("joinKeys");
    QTest::addColumn<int>("nextKeyNumber");
    // Stands for a row without a key; the mark lists below hold one entry for each of the five
    // columns.
    const QString b = blankShown();
    // Base rows 1 and 4 are selected, but only row 1 is paired with master row 2: counted from 1,
    // that is (2)(3), and row 4 stays blank.
    QTest::newRow("first selected rows pair")
        << QList<KeyStep>{{{1, 4}, {2}, true}}
        << QStringList{b, "1", b, b, b} << QStringList{b, b, "1", b, b} << "(2)(3)" << 2;
    // Key texts follow the pair numbers, not the row order: base row 2 was paired first, hence 3
    // before 1.
    QTest::newRow("two pairs in set order")
        << QList<KeyStep>{{{2}, {0}, true}, {{0}, {3}, true}}
        << QStringList{"2", b, "1", b, b} << QStringList{"1", b, b, "2", b} << "(3,1)(1,4)" << 3;
    // Pair 2 (base row 0, master row 3) moves up to 1, and the next number falls from 3 to 2.
    QTest::newRow("releasing pair 1 renumbers pair 2")
        << QList<KeyStep>{{{2}, {0}, true}, {{0}, {3}, true}, {{2}, {0}, false}}
        << QStringList{"1", b, b, b, b} << QStringList{b, b, b, "1", b} << "(1)(4)" << 2;
    // Pair 1 keeps its number and pair 3 becomes 2, so the numbers stay without gaps.
    QTest::newRow("releasing pair 2 of 3")
        << QList<KeyStep>{{{0}, {4}, true}, {{1}, {3}, true}, {{2}, {2}, true}, {{1}, {3}, false}}
        << QStringList{"1", b, "2", b, b} << QStringList{b, b, "2", b, "1"} << "(1,3)(5,3)" << 3;
    QTest::newRow("releasing the only pair")
        << QList<KeyStep>{{{3}, {1}, true}, {{3}, {1}, false}}
        << QStringList(5, b) << QStringList(5, b) << "()()" << 1;
    QTest::newRow("a released column can pair again")
        << QList<KeyStep>{{{0}, {0}, true}, {{0}, {0}, false}, {{0}, {1}, true}}
        << QStringList{"1", b, b, b, b} << QStringList{b, "1", b, b, b} << "(1)(2)" << 2;
}

void KeyPairingTest::scenarios() {
    QFETCH(QList<KeyStep>, steps);
    QFETCH(QStringList, baseMarks);
    QFETCH(QStringList, masterMarks);
    QFETCH(QString, joinKeys);
    QFETCH(int, nextKeyNumber);
    DialogDriver d;
    d.loadFiles("a,b,c,d,e\r\n", "v,w,x,y,z\r\n");
    for (const KeyStep& step : steps) run(d, step);
    // Each step here must be accepted without a message.
    QCOMPARE(d.prompts.takeTexts(), QStringList());
    QCOMPARE(d.marks(IDC_BASE_COLUMNS), baseMarks);
    QCOMPARE(d.marks(IDC_MASTER_COLUMNS), masterMarks);
    QCOMPARE(d.state().nextKeyNumber, nextKeyNumber);
    // Only the end of the line is compared, so the file paths do not matter. No output items are
    // set, which leaves the last argument as [].
    QVERIFY(d.commandLine().endsWith(" \"" + joinKeys + "\" \"[]\""));
    // The state holds the two key lists without parentheses; they are added here to compare with
    // the same expected text.
    const QString keys = QString::fromStdString("(" + d.state().baseKeySpec + ")(" +
                                                d.state().masterKeySpec + ")");
    QCOMPARE(keys, joinKeys);
}

void KeyPairingTest::refusedStepsShowTheirMessageAndChangeNothing_data() {
    QTest::addColumn<KeyStep>("step");
    QTest::addColumn<QString>("message");
    // Pairs 1 (base row 0, master row 0) and 2 (base row 1, master row 1)
    // are set before each step.
    QTest::newRow("set, no base row") << KeyStep{{}, {2}, true} << "ベースファイルの項目が選択されていません。";
    QTest::newRow("set, nothing selected") << KeyStep{{}, {}, true} << "ベースファイルの項目が選択されていません。";
    QTest::newRow("set, no master row") << KeyStep{{2}, {}, true} << "マスタファイルの項目が選択されていません。";
    // Both rows are keys, and the base message is the one expected: the base side is judged before
    // the master side.
    QTest::newRow("set, base is key, master too") << KeyStep{{0}, {1}, true} << "ベースファイルのキーは設定済みです。";
    QTest::newRow("set, base is key, master free") << KeyStep{{1}, {2}, true} << "ベースファイルのキーは設定済みです。";
    QTest::newRow("set, master is key") << KeyStep{{2}, {0}, true} << "マスタファイルのキーは設定済みです。";
    // Row 2 is free, but row 0 comes first and is already a key, so the step is refused.
    QTest::newRow("set, first selected base row counts") << KeyStep{{0, 2}, {2}, true} << "ベースファイルのキーは設定済みです。";
    QTest::newRow("release, no base row") << KeyStep{{}, {0}, false} << "ベースファイルの項目が選択されていません。";
    QTest::newRow("release, no master row") << KeyStep{{0}, {}, false} << "マスタファイルの項目が選択されていません。";
    QTest::newRow("release, blank base row, master key") << KeyStep{{2}, {0}, false} << "キー項目ではありません。";
    QTest::newRow("release, pairs 1 and 2") << KeyStep{{0}, {1}, false} << "選択した項目のキーが一致しません。";
    // A blank master row beside a base key counts as a mismatch, unlike the blank base row above,
    // which is reported as no key item.
    QTest::newRow("release, key and blank") << KeyStep{{1}, {2}, false} << "選択した項目のキーが一致しません。";
}

void KeyPairingTest::refusedStepsShowTheirMessageAndChangeNothing() {
    QFETCH(KeyStep, step);
    QFETCH(QString, message);
    DialogDriver d;
    d.loadFiles("a,b,c\r\n", "x,y,z\r\n");
    run(d, {{0}, {0}, true});
    run(d, {{1}, {1}, true});
    const QString line = d.commandLine();
    const QStringList baseMarks = d.marks(IDC_BASE_COLUMNS);
    const QStringList masterMarks = d.marks(IDC_MASTER_COLUMNS);
    run(d, step);
    // The two setup steps count here too, so they must have shown nothing.
    QCOMPARE(d.prompts.shown.size(), 1);
    QCOMPARE(d.prompts.shown[0].text, message);
    QCOMPARE(d.prompts.shown[0].caption, QStringLiteral("TABWELD"));
    QCOMPARE(d.prompts.shown[0].icon, MessageIcon::Information);
    QCOMPARE(d.prompts.shown[0].buttons, MessageButtons::Ok);
    QCOMPARE(d.commandLine(), line);
    QCOMPARE(d.marks(IDC_BASE_COLUMNS), baseMarks);
    QCOMPARE(d.marks(IDC_MASTER_COLUMNS), masterMarks);
    QCOMPARE(d.state().nextKeyNumber, 3);
    // A refusal keeps the user's selection: rows 0 and 2 selected give 2 here, while an accepted
    // step leaves 0.
    QCOMPARE(d.list(IDC_BASE_COLUMNS)->selectedCount(), int(step.baseRows.size()));
}

void KeyPairingTest::setAndReleaseLeaveNoRowSelected() {
    DialogDriver d;
    d.loadFiles("a,b\r\n", "x,y\r\n");
    // Base row 1 is not paired, yet it must be deselected as well.
    run(d, {{0, 1}, {1}, true});
    QCOMPARE(d.list(IDC_BASE_COLUMNS)->selectedCount(), 0);
    QCOMPARE(d.list(IDC_MASTER_COLUMNS)->selectedCount(), 0);
    run(d, {{0}, {1}, false});
    QCOMPARE(d.list(IDC_BASE_COLUMNS)->selectedCount(), 0);
    QCOMPARE(d.list(IDC_MASTER_COLUMNS)->selectedCount(), 0);
}

// Beyond the nine pairs of a small file: pair numbers and column numbers of
// five digits are kept whole in the marks and the key texts.
void KeyPairingTest::manyPairsAndWideColumnNumbersAreNotCut() {
    DialogDriver d;
    QByteArray header;
    // Builds 1,2,...,12000, so each column is titled with its own number counted from 1.
    for (int c = 1; c <= 12000; ++c) header += (c > 1 ? "," : "") + QByteArray::number(c);
    d.loadFiles(header + "\r\n", header + "\r\n");
    // Pairs ascending base columns with descending master columns: r = 0 gives 1 with 12000, r =
    // 11 gives 12 with 11989.
    for (int r = 0; r < 12; ++r) run(d, {{r}, {11999 - r}, true});
    // The thirteenth pair puts a five-digit column at the end of the base text and column 1 at the
    // end of the master text.
    run(d, {{11999}, {0}, true});
    QCOMPARE(d.state().nextKeyNumber, 14);
    QCOMPARE(d.list(IDC_BASE_COLUMNS)->itemText(11999, 1), QStringLiteral("13"));
    QCOMPARE(QString::fromStdString(d.state().baseKeySpec), QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,12000"));
    QCOMPARE(QString::fromStdString(d.state().masterKeySpec),
             QStringLiteral("12000,11999,11998,11997,11996,11995,11994,11993,11992,11991,11990,11989,1"));
}

QTEST_MAIN(KeyPairingTest)
#include "tst_key_pairing.moc"
