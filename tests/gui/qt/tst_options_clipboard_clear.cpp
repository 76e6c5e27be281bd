// The join option's radio buttons under the mouse, the command line on the
// real clipboard, and what Clear leaves on the screen.
#include "dialog_driver.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRadioButton>
#include <QtTest>

using namespace tabweld::gui;
using namespace tabweld::gui::test;

// Drives the options dialog through a DialogDriver and checks what the user ends up with: the
// radio buttons, the command line box, the clipboard text and the state after Clear. Each test
// builds its own driver, so no dialog state passes between them, though the clipboard is shared by
// the whole process. Canned answers and file choices go into the driver's prompts before the click
// that uses them.
class OptionsClipboardClearTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this with the test by the _data suffix, so the two names must change together.
    void radioButtonsSetTheOption_data();
    void radioButtonsSetTheOption();
    void clipboardTakesTheBoxTextWithHandEdits();
    void clipboardNamesAFileByItsOwnBytes();
    void clearEmptiesWhatTheDialogShows();

private:
    // Gives null if the control is not a QRadioButton, and callers use the result unchecked, so
    // pass only the ids of radio buttons.
    static QRadioButton* radio(DialogDriver& d, int id) {
        return qobject_cast<QRadioButton*>(d.control(id));
    }
};

void OptionsClipboardClearTest::radioButtonsSetTheOption_data() {
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<bool>("leftJoin");
    QTest::newRow("all base") << QList<int>{IDC_ALL_BASE} << true;
    QTest::newRow("all base, then matched only") << QList<int>{IDC_ALL_BASE, IDC_MATCHED_ONLY} << false;
    // Clicking a button that is already checked must still rewrite the box: a handler run only on
    // a change of state would leave "hand edit" there after the second click.
    QTest::newRow("matched only twice") << QList<int>{IDC_MATCHED_ONLY, IDC_MATCHED_ONLY} << false;
    QTest::newRow("all base twice") << QList<int>{IDC_ALL_BASE, IDC_ALL_BASE} << true;
}

void OptionsClipboardClearTest::radioButtonsSetTheOption() {
    QFETCH(QList<int>, clicks);
    QFETCH(bool, leftJoin);
    DialogDriver d;
    d.dialog->show();
    // The clicks are real mouse events sent to the widgets, so the window has to be on the screen
    // first.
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
    QCOMPARE(d.commandLine(), leftJoin ? plain + " \"-L\"" : plain);
    // The stored option carries its own leading space, so it can be appended to the line as it is;
    // the inner join is the empty string.
    QCOMPARE(QString::fromStdString(d.state().joinOption), leftJoin ? QStringLiteral(" \"-L\"") : QString());
}

void OptionsClipboardClearTest::clipboardTakesTheBoxTextWithHandEdits() {
    DialogDriver d;
    d.type(IDC_BASE_PATH, QStringLiteral("b.csv"));
    QPlainTextEdit* box = qobject_cast<QPlainTextEdit*>(d.control(IDC_COMMAND_LINE));
    box->setPlainText(box->toPlainText() + QStringLiteral(" edited"));
    d.click(IDC_COPY);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("TABWELD \"b.csv\" \"\" \"\" \"()()\" \"[]\" edited"));
    // QCOMPARE returns from the test on failure, so this also guards the indexing below.
    QCOMPARE(d.prompts.shown.size(), 1);
    QCOMPARE(d.prompts.shown[0].text, QStringLiteral("クリップボードにコピーしました。"));
    QCOMPARE(d.prompts.shown[0].icon, MessageIcon::Information);
    QCOMPARE(d.prompts.shown[0].buttons, MessageButtons::Ok);
    QCOMPARE(box->toPlainText(), QGuiApplication::clipboard()->text());
}

// While the box shows the composed line, the clipboard takes the line
// whose words name a file that is not UTF-8 by its own bytes.
void OptionsClipboardClearTest::clipboardNamesAFileByItsOwnBytes() {
    DialogDriver d;
    // The bytes are 0x83 and 0x78. The box shows them decoded as one character, while the
    // clipboard spells 0x83 as octal \203 (2*64 + 3 = 131) and leaves 0x78 as the plain letter x.
    d.prompts.files = {QByteArray("/data/\x83\x78.csv")};  // ベ.csv in code page 932
    d.click(IDC_OUTPUT_BROWSE);
    QCOMPARE(d.commandLine(), QStringLiteral("TABWELD \"\" \"\" \"/data/ベ.csv\" \"()()\" \"[]\""));
    d.click(IDC_COPY);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("TABWELD \"\" \"\" \"$(printf '/data/\\203x.csv')\" \"()()\" \"[]\""));
}

// Clear answered Yes empties the boxes and lists the user sees and checks
// the first option again.
void OptionsClipboardClearTest::clearEmptiesWhatTheDialogShows() {
    DialogDriver d;
    d.loadFiles("a,b\r\n", "x,y\r\n");
    d.type(IDC_OUTPUT_PATH, d.dir.filePath(QStringLiteral("out.csv")));
    d.select(IDC_BASE_COLUMNS, {1});
    d.click(IDC_BASE_TO_OUTPUT);
    // Moves the option off its initial choice; otherwise the radio checks after Clear would pass
    // even if Clear left the option alone.
    d.click(IDC_ALL_BASE);
    d.prompts.answers = {MessageAnswer::Yes};
    d.click(IDC_CLEAR);
    for (int id : {IDC_BASE_PATH, IDC_MASTER_PATH, IDC_OUTPUT_PATH}) QVERIFY(d.edit(id)->text().isEmpty());
    for (int id : {IDC_BASE_COLUMNS, IDC_MASTER_COLUMNS, IDC_OUTPUT_COLUMNS})
        QCOMPARE(d.list(id)->itemCount(), 0);
    QVERIFY(radio(d, IDC_MATCHED_ONLY)->isChecked());
    QVERIFY(!radio(d, IDC_ALL_BASE)->isChecked());
    QCOMPARE(d.commandLine(), QStringLiteral("TABWELD \"\" \"\" \"\" \"()()\" \"[]\""));
}

QTEST_MAIN(OptionsClipboardClearTest)
#include "tst_options_clipboard_clear.moc"
