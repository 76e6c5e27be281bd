// Join option radio buttons, copying the command line to the clipboard,
// and Clear.
#include "dialog_driver.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRadioButton>
#include <QtTest>

using namespace tabweld::gui;
using namespace tabweld::gui::test;

// Each test builds its own DialogDriver, works the dialog's controls through it and then checks
// the visible controls and, where it matters, the DialogState behind them. Answers to prompts are
// queued before the click that asks for them, and the prompts that came up are read back from
// d.prompts.shown.
class OptionsClipboardClearTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a test with its rows by the _data suffix, so the two names have to change
    // together.
    void radioButtonsSetTheOption_data();
    void radioButtonsSetTheOption();
    void clipboardTakesTheBoxTextWithHandEdits();
    void clearAnsweredNoChangesNothing();
    void clearAnsweredYesReturnsToTheStartingState_data();
    void clearAnsweredYesReturnsToTheStartingState();

private:
    static QRadioButton* radio(DialogDriver& d, int id) {
        return qobject_cast<QRadioButton*>(d.control(id));
    }
    // Files loaded, one key pair, two output items, output path, left join.
    static void fillEverything(DialogDriver& d);
};

// The order matters: the key pair takes the rows selected at the time of IDC_KEY_SET, and each
// list is then selected anew for its output item. Rows count from 0, so the pair is base column 1
// with master column 2, and the items are base column 2 and master column 1. The Clear tests rely
// on the result: two output items, next key number 2, left join on.
void OptionsClipboardClearTest::fillEverything(DialogDriver& d) {
    d.loadFiles("a,b\r\n", "x,y\r\n");
    d.type(IDC_OUTPUT_PATH, d.dir.filePath(QStringLiteral("out.csv")));
    d.select(IDC_BASE_COLUMNS, {0});
    d.select(IDC_MASTER_COLUMNS, {1});
    d.click(IDC_KEY_SET);
    d.select(IDC_BASE_COLUMNS, {1});
    d.click(IDC_BASE_TO_OUTPUT);
    d.select(IDC_MASTER_COLUMNS, {0});
    d.click(IDC_MASTER_TO_OUTPUT);
    d.click(IDC_ALL_BASE);
}

void OptionsClipboardClearTest::radioButtonsSetTheOption_data() {
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<bool>("leftJoin");
    QTest::newRow("all base") << QList<int>{IDC_ALL_BASE} << true;
    QTest::newRow("all base, then matched only") << QList<int>{IDC_ALL_BASE, IDC_MATCHED_ONLY} << false;
    // Clicking the button that is already checked changes nothing in the group, yet the box is
    // expected to be rewritten. Qt emits clicked for such a click, but not toggled.
    QTest::newRow("matched only twice") << QList<int>{IDC_MATCHED_ONLY, IDC_MATCHED_ONLY} << false;
    QTest::newRow("all base twice") << QList<int>{IDC_ALL_BASE, IDC_ALL_BASE} << true;
}

void OptionsClipboardClearTest::radioButtonsSetTheOption() {
    QFETCH(QList<int>, clicks);
    QFETCH(bool, leftJoin);
    DialogDriver d;
    d.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.dialog.get()));
    for (int id : clicks) {
        // An edit of the box is overwritten by every click.
        qobject_cast<QPlainTextEdit*>(d.control(IDC_COMMAND_LINE))
            ->setPlainText(QStringLiteral("hand edit"));
        QTest::mouseClick(radio(d, id), Qt::LeftButton);
    }
    QCOMPARE(radio(d, IDC_ALL_BASE)->isChecked(), leftJoin);
    QCOMPARE(radio(d, IDC_MATCHED_ONLY)->isChecked(), !leftJoin);
    const QString plain = QStringLiteral("TABWELD \"\" \"\" \"\" \"()()\" \"[]\"");
    // The join option carries its own leading space, so it can be appended as it is. Without a
    // left join nothing is added, not even an empty pair of quotes.
    QCOMPARE(d.commandLine(), leftJoin ? plain + " \"-L\"" : plain);
    QCOMPARE(QString::fromStdString(d.state().joinOption), leftJoin ? QStringLiteral(" \"-L\"") : QString());
}

void OptionsClipboardClearTest::clipboardTakesTheBoxTextWithHandEdits() {
    DialogDriver d;
    d.type(IDC_BASE_PATH, QStringLiteral("b.csv"));
    QPlainTextEdit* box = qobject_cast<QPlainTextEdit*>(d.control(IDC_COMMAND_LINE));
    // The edit lives only in the box. A copy built again from the dialog's state would lack the
    // added word.
    box->setPlainText(box->toPlainText() + QStringLiteral(" edited"));
    d.click(IDC_COPY);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("TABWELD \"b.csv\" \"\" \"\" \"()()\" \"[]\" edited"));
    QCOMPARE(d.prompts.shown.size(), 1);
    QCOMPARE(d.prompts.shown[0].text, QStringLiteral("クリップボードにコピーしました。"));
    QCOMPARE(d.prompts.shown[0].icon, MessageIcon::Information);
    QCOMPARE(d.prompts.shown[0].buttons, MessageButtons::Ok);
    QCOMPARE(box->toPlainText(), QGuiApplication::clipboard()->text());
}

void OptionsClipboardClearTest::clearAnsweredNoChangesNothing() {
    DialogDriver d;
    fillEverything(d);
    const QString line = d.commandLine();
    // Clear asks while the click is being handled, so the answer has to be waiting before it.
    d.prompts.answers = {MessageAnswer::No};
    d.click(IDC_CLEAR);
    QCOMPARE(d.prompts.shown.size(), 1);
    QCOMPARE(d.prompts.shown[0].text, QStringLiteral("クリアします。よろしいですか？"));
    QCOMPARE(d.prompts.shown[0].icon, MessageIcon::Question);
    QCOMPARE(d.prompts.shown[0].buttons, MessageButtons::YesNo);
    QCOMPARE(d.commandLine(), line);
    QCOMPARE(d.list(IDC_OUTPUT_COLUMNS)->itemCount(), 2);
    QCOMPARE(d.state().nextKeyNumber, 2);
    QVERIFY(radio(d, IDC_ALL_BASE)->isChecked());
}

void OptionsClipboardClearTest::clearAnsweredYesReturnsToTheStartingState_data() {
    QTest::addColumn<bool>("filled");
    QTest::newRow("everything set") << true;
    // Clear asks even when there is nothing to clear: one prompt is expected for this row too.
    QTest::newRow("already empty") << false;
}

void OptionsClipboardClearTest::clearAnsweredYesReturnsToTheStartingState() {
    QFETCH(bool, filled);
    DialogDriver d;
    if (filled) fillEverything(d);
    d.prompts.answers = {MessageAnswer::Yes};
    d.click(IDC_CLEAR);
    QCOMPARE(d.prompts.shown.size(), 1);
    for (int id : {IDC_BASE_PATH, IDC_MASTER_PATH, IDC_OUTPUT_PATH}) QVERIFY(d.edit(id)->text().isEmpty());
    for (int id : {IDC_BASE_COLUMNS, IDC_MASTER_COLUMNS, IDC_OUTPUT_COLUMNS})
        QCOMPARE(d.list(id)->itemCount(), 0);
    const DialogState& s = d.state();
    QVERIFY(s.baseColumns.empty() && s.masterColumns.empty() && s.outputColumns.empty());
    QVERIFY(s.basePath.empty() && s.masterPath.empty() && s.outputPath.empty());
    QVERIFY(s.baseKeySpec.empty() && s.masterKeySpec.empty() && s.outputSpec.empty());
    QVERIFY(s.joinOption.empty());
    QCOMPARE(s.nextKeyNumber, 1);
    QVERIFY(radio(d, IDC_MATCHED_ONLY)->isChecked());
    QVERIFY(!radio(d, IDC_ALL_BASE)->isChecked());
    QCOMPARE(d.commandLine(), QStringLiteral("TABWELD \"\" \"\" \"\" \"()()\" \"[]\""));
    // Key pairing starts again at pair 1.
    d.loadFiles("p,q\r\n", "r,s\r\n");
    d.select(IDC_BASE_COLUMNS, {1});
    d.select(IDC_MASTER_COLUMNS, {1});
    d.click(IDC_KEY_SET);
    // A pair count left over from the filled dialog would mark this row 2.
    QCOMPARE(d.marks(IDC_BASE_COLUMNS)[1], QStringLiteral("1"));
}

QTEST_MAIN(OptionsClipboardClearTest)
#include "tst_options_clipboard_clear.moc"
