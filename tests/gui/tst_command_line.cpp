// The composed command line: its exact format, that every change
// recomposes it (dropping hand edits of the box), and that the line in the
// box and on the clipboard gives a POSIX shell back exactly the engine's
// arguments.
#include "command_line.h"
#include "dialog_driver.h"
#include "display_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QtTest>

using namespace tabweld::gui;
using namespace tabweld::gui::test;

// Checks the composed line at three levels: the composing functions called directly, the dialog
// driven through its controls, and a real /bin/sh reading the result. Each data slot fills a
// table, and Qt Test runs the slot it belongs to once per row. Every dialog test builds its own
// DialogDriver, so nothing carries over between rows. The shell test never starts the engine: a
// shell function of the same name takes its place and prints what it was given.
class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void composition_data();
    void composition();
    void pathsStandUnchangedInTheBox();
    void shellGivesBackTheArguments_data();
    void shellGivesBackTheArguments();
    void everyChangeRecomposesOverHandEdits_data();
    void everyChangeRecomposesOverHandEdits();
};

void CommandLineTest::composition_data() {
    QTest::addColumn<QStringList>("texts");  // base, master, output, keys b, keys m, items, option
    QTest::addColumn<QString>("line");
    // Empty texts still give five arguments, so the positions of the later ones do not shift.
    QTest::newRow("empty") << QStringList{"", "", "", "", "", "", ""}
                           << "TABWELD \"\" \"\" \"\" \"()()\" \"[]\"";
    QTest::newRow("keys and items")
        << QStringList{"b.csv", "m.csv", "o.csv", "1,3", "2,1", "B1,M2", ""}
        << "TABWELD \"b.csv\" \"m.csv\" \"o.csv\" \"(1,3)(2,1)\" \"[B1,M2]\"";
    QTest::newRow("left join")
        << QStringList{"b", "m", "o", "1", "2", "B1", leftJoinOption}
        << "TABWELD \"b\" \"m\" \"o\" \"(1)(2)\" \"[B1]\" \"-L\"";
    QTest::newRow("blanks and Japanese stay in double quotes")
        << QStringList{"my base.csv", "ベース (1).csv", "o'k; *.csv", "", "", "", ""}
        << "TABWELD \"my base.csv\" \"ベース (1).csv\" \"o'k; *.csv\" \"()()\" \"[]\"";
    // A single quote cannot stand inside single quotes. The third path therefore closes them after
    // it, adds an escaped quote and opens them again for the rest, and the shell joins the pieces
    // into one word.
    QTest::newRow("what double quotes cannot hold goes into single quotes")
        << QStringList{"a\"b.csv", "$HOME`x`", "it's \\ here", "", "", "", ""}
        << "TABWELD 'a\"b.csv' '$HOME`x`' 'it'\\''s \\ here' \"()()\" \"[]\"";
    QTest::newRow("line break")
        << QStringList{"two\nlines", "b", "o", "", "", "", ""}
        << "TABWELD 'two\nlines' \"b\" \"o\" \"()()\" \"[]\"";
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
    // Without the option there must be no sixth argument at all, not an empty one.
    if (!texts[6].isEmpty()) expected.append("-L");
    QStringList arguments;
    for (const std::string& a : engineArguments(state)) arguments.append(QString::fromStdString(a));
    QCOMPARE(arguments, expected);
}

// A backslash or double quote moves a path into single quotes, where neither needs escaping; a
// blank alone leaves it in double quotes.
void CommandLineTest::pathsStandUnchangedInTheBox() {
    DialogDriver d;
    d.type(IDC_BASE_PATH, QStringLiteral("C:\\my data\\base.csv"));
    d.type(IDC_MASTER_PATH, QStringLiteral("マスタ \"1\".csv"));
    d.type(IDC_OUTPUT_PATH, QStringLiteral("out 1.csv"));
    QCOMPARE(d.commandLine(), QStringLiteral("TABWELD 'C:\\my data\\base.csv' 'マスタ \"1\".csv' "
                                             "\"out 1.csv\" \"()()\" \"[]\""));
}

// Every name is handed as the base path, with an output path that would
// run commands if it were split, to a shell whose TABWELD prints its
// arguments: the box's line gives back the arguments as the box shows
// them, the clipboard's line the arguments' own bytes.
void CommandLineTest::shellGivesBackTheArguments_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("plain") << QByteArray("/data/base.csv");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("blanks") << QByteArray("  my  base .csv ");
    QTest::newRow("double quote") << QByteArray("say \"hi\".csv");
    QTest::newRow("single quotes") << QByteArray("it's 'x'.csv");
    QTest::newRow("command substitution") << QByteArray("$(touch X).csv");
    QTest::newRow("backquotes") << QByteArray("`touch X`.csv");
    QTest::newRow("variables") << QByteArray("$HOME ${PATH} $1.csv");
    // The last backslash would escape a closing double quote if the name were put in double quotes
    // as it is.
    QTest::newRow("backslashes") << QByteArray("a\\b\\\\c\\");
    QTest::newRow("line breaks") << QByteArray("one\ntwo\n");
    QTest::newRow("history and globs") << QByteArray("!! !x *.csv ? [ab] ~ #");
    QTest::newRow("operators") << QByteArray("a;touch X|b&c>d<e");
    // Same spelling as the join option, but here it is the base path and must come back in first
    // place.
    QTest::newRow("leading dash") << QByteArray("-L");
    QTest::newRow("UTF-8 Japanese") << QByteArray("ベース \"1\".csv");
    // The second byte of the first character equals an ASCII backslash, so quoting must carry it
    // through without treating it as an escape.
    QTest::newRow("code page 932 with 0x5C") << QByteArray("\x83\x5C\x83\x74\x83\x67.csv");
    QTest::newRow("code page 932, quote") << QByteArray("\x83\x78\x81\x5B'\x83\x58.csv");
    QTest::newRow("neither") << QByteArray("-out\xFF\xFE%s%%.csv");
}

namespace {

// Runs `line` with sh in `dir`, TABWELD being a function that prints each
// argument ended by a zero byte.
QList<QByteArray> shellArguments(const QByteArray& line, const QString& dir) {
    QFile script(QDir(dir).filePath(QStringLiteral("pasted.sh")));
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
    // The quoted "$@" keeps blanks and empty arguments whole. A shell argument cannot contain a
    // zero byte, so the separator is unambiguous even for names with line breaks.
    script.write("TABWELD() { for a in \"$@\"; do printf '%s\\0' \"$a\"; done; }\n" + line + "\n");
    script.close();
    QProcess sh;
    // A touch that escaped its quotes would leave its file here, where the caller looks for it.
    sh.setWorkingDirectory(dir);
    sh.start(QStringLiteral("/bin/sh"), {script.fileName()});
    // On a timeout the empty list fails the caller's comparison, which expects six arguments.
    if (!sh.waitForFinished(10000)) return {};
    QList<QByteArray> arguments = sh.readAllStandardOutput().split('\0');
    // The closing zero byte leaves one empty piece after the last argument: a, zero, b, zero
    // splits into a, b and an empty piece.
    arguments.removeLast();
    return arguments;
}

}  // namespace

void CommandLineTest::shellGivesBackTheArguments() {
    QFETCH(QByteArray, name);
    DialogDriver d;
    const QList<QByteArray> exact{name, "m.csv", "o u\"t $(touch X) `id`.csv", "(1)(2)", "[B1,M2]", "-L"};
    // The names go straight into the state because some hold bytes that are not valid text and
    // could not be typed.
    DialogState& state = d.state();
    state.basePath = exact[0].toStdString();
    state.masterPath = exact[1].toStdString();
    state.outputPath = exact[2].toStdString();
    state.baseKeySpec = QByteArray("1").toStdString();
    state.masterKeySpec = QByteArray("2").toStdString();
    state.outputSpec = QByteArray("B1,M2").toStdString();
    d.click(IDC_ALL_BASE);  // recomposes
    QList<QByteArray> shown = exact;
    // Only the base path can differ between box and clipboard, since the other arguments are plain
    // ASCII.
    shown[0] = displayText(name.toStdString()).toUtf8();

    QCOMPARE(shellArguments(d.commandLine().toUtf8(), d.dir.path()), shown);
    d.click(IDC_COPY);
    // Converting to UTF-8 can never produce a byte such as 0xFF, so the copied line has to spell
    // such bytes in a form the shell turns back into them.
    QCOMPARE(shellArguments(QGuiApplication::clipboard()->text().toUtf8(), d.dir.path()), exact);
    QVERIFY(!QFile::exists(d.dir.filePath(QStringLiteral("X"))));
    // The engine's own name leads the line, unquoted.
    QVERIFY(d.commandLine().startsWith(QStringLiteral("TABWELD ")));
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
    // Puts one item in the output list, so that the deleting case has a row 0 to remove.
    d.click(IDC_BASE_TO_OUTPUT);
    QPlainTextEdit* box = qobject_cast<QPlainTextEdit*>(d.control(IDC_COMMAND_LINE));
    // Comes after the set-up, whose own changes would otherwise overwrite the edit before the
    // action under test.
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
    // The expected line is composed afresh from the current state, so one check serves all five
    // actions.
    QCOMPARE(d.commandLine(),
             QString::fromStdString(composeCommandLineText("TABWELD", d.state())));
    // Pins the start literally, as the comparison above would also pass if both sides were wrong
    // in the same way.
    QVERIFY(d.commandLine().startsWith(QStringLiteral("TABWELD \"")));
}

// Supplies a main with a QApplication, which the dialog's widgets and the clipboard need.
QTEST_MAIN(CommandLineTest)
#include "tst_command_line.moc"
