// The composed command line: its exact format, and that every change
// recomposes it (dropping hand edits of the box).
#include "command_line.h"
#include "dialog_driver.h"

#include <QtTest>

using namespace tabweld::gui;
using namespace tabweld::gui::test;

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void composition_data();
    void composition();
    void pathsStandUnchangedInTheBox();
    void everyChangeRecomposesOverHandEdits_data();
    void everyChangeRecomposesOverHandEdits();
};

void CommandLineTest::composition_data() {
    QTest::addColumn<QStringList>("texts");  // base, master, output, keys b, keys m, items, option
    QTest::addColumn<QString>("line");
    QTest::newRow("empty") << QStringList{"", "", "", "", "", "", ""}
                           << "TABWELD \"\" \"\" \"\" \"()()\" \"[]\"";
    QTest::newRow("keys and items")
        << QStringList{"b.csv", "m.csv", "o.csv", "1,3", "2,1", "B1,M2", ""}
        << "TABWELD \"b.csv\" \"m.csv\" \"o.csv\" \"(1,3)(2,1)\" \"[B1,M2]\"";
    QTest::newRow("left join")
        << QStringList{"b", "m", "o", "1", "2", "B1", leftJoinOption}
        << "TABWELD \"b\" \"m\" \"o\" \"(1)(2)\" \"[B1]\" \"-L\"";
    QTest::newRow("blanks and quotes unescaped")
        << QStringList{"my base.csv", "a\"b.csv", "$HOME`x`", "", "", "", ""}
        << "TABWELD \"my base.csv\" \"a\"b.csv\" \"$HOME`x`\" \"()()\" \"[]\"";
}

void CommandLineTest::composition() {
    QFETCH(QStringList, texts);
    QFETCH(QString, line);
    DialogState state;
    state.basePath = texts[0].toStdString();
    state.masterPath = texts[1].toStdString();
    state.outputPath = texts[2].toStdString();
    state.baseKeySpec = texts[3].toStdString();
    state.masterKeySpec = texts[4].toStdString();
    state.outputSpec = texts[5].toStdString();
    state.joinOption = texts[6].toStdString();
    QCOMPARE(QString::fromStdString(composeCommandLineText("TABWELD", state)), line);

    // The argument list carries the same texts, unquoted, with -L last.
    QStringList expected{texts[0], texts[1], texts[2], "(" + texts[3] + ")(" + texts[4] + ")",
                         "[" + texts[5] + "]"};
    if (!texts[6].isEmpty()) expected.append("-L");
    QStringList arguments;
    for (const std::string& a : engineArguments(state)) arguments.append(QString::fromStdString(a));
    QCOMPARE(arguments, expected);
}

void CommandLineTest::pathsStandUnchangedInTheBox() {
    DialogDriver d;
    d.type(IDC_BASE_PATH, QStringLiteral("C:\\my data\\base.csv"));
    d.type(IDC_MASTER_PATH, QStringLiteral("マスタ \"1\".csv"));
    d.type(IDC_OUTPUT_PATH, QStringLiteral("out.csv"));
    QCOMPARE(d.commandLine(), QStringLiteral("TABWELD \"C:\\my data\\base.csv\" \"マスタ \"1\".csv\" "
                                             "\"out.csv\" \"()()\" \"[]\""));
}

void CommandLineTest::everyChangeRecomposesOverHandEdits_data() {
    QTest::addColumn<int>("action");
    QTest::newRow("output path typed") << 0;
    QTest::newRow("key set") << 1;
    QTest::newRow("item added") << 2;
    QTest::newRow("item deleted") << 3;
    QTest::newRow("base path typed") << 4;
}

void CommandLineTest::everyChangeRecomposesOverHandEdits() {
    QFETCH(int, action);
    DialogDriver d;
    d.loadFiles("a,b\r\n", "x,y\r\n");
    d.select(IDC_BASE_COLUMNS, {0});
    d.click(IDC_BASE_TO_OUTPUT);
    QPlainTextEdit* box = qobject_cast<QPlainTextEdit*>(d.control(IDC_COMMAND_LINE));
    box->setPlainText(QStringLiteral("edited by hand"));
    switch (action) {
    case 0: d.type(IDC_OUTPUT_PATH, QStringLiteral("o.csv")); break;
    case 1:
        d.select(IDC_BASE_COLUMNS, {1});
        d.select(IDC_MASTER_COLUMNS, {1});
        d.click(IDC_KEY_SET);
        break;
    case 2: d.click(IDC_BASE_TO_OUTPUT); break;
    case 3:
        d.select(IDC_OUTPUT_COLUMNS, {0});
        d.click(IDC_OUTPUT_DELETE);
        break;
    case 4: d.type(IDC_BASE_PATH, QStringLiteral("nothing here")); break;
    }
    QCOMPARE(d.commandLine(),
             QString::fromStdString(composeCommandLineText("TABWELD", d.state())));
    QVERIFY(d.commandLine().startsWith(QStringLiteral("TABWELD \"")));
}

QTEST_MAIN(CommandLineTest)
#include "tst_command_line.moc"
