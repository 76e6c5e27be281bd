// Running the engine from the dialog: the checks before a run, the
// arguments the engine receives, the captured output, and the run's
// behaviour towards the window. The engine here is a small shell script
// standing in for TABWELD, placed next to where the dialog program
// pretends to run from.
#include "dialog_driver.h"

#include "engine_output.h"
#include "run_progress_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tabweld::gui;
using namespace tabweld::gui::test;

namespace {

// Prints each argument on a line of its own between < and >, what standard
// input held, and a last line without a line feed; part of it goes to
// standard error. Marks each run in the file "runs" of its directory.
const char* const echoEngine =
    "#!/bin/sh\n"
    "echo run >> \"$(dirname \"$0\")/runs\"\n"
    "for a in \"$@\"; do printf '<%s>\\n' \"$a\"; done\n"
    "if read -r line; then echo \"stdin: $line\"; else echo 'stdin empty'; fi\n"
    "printf 'to stderr\\n' >&2\n"
    "printf 'cwd %s\\n' \"$(pwd -P)\"\n"
    "printf 'last line'\n";

}  // namespace

class EngineRunTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void missingEngineIsReportedAndNothingStarts();
    void existingOutputAnsweredNoRunsNothing();
    void existingOutputAnsweredYesRunsAndRecomposes();
    void outputThatCannotBeReadIsAskedAboutAll_data();
    void outputThatCannotBeReadIsAskedAboutAll();
    void emptyOutputPathAsksNothing();
    void argumentsArriveExactlyAsTyped_data();
    void argumentsArriveExactlyAsTyped();
    void relativePathsCountFromTheCurrentDirectory();
    void engineThatCannotStartGivesErrorThenEmptyOutput();
    void outputIsCollectedWhole();
    void dialogKeepsProcessingEventsWhileTheEngineRuns();
    void pathsInAnyEncodingReachTheEngineAsTheirBytes();
    void lastingRunShowsProgressAndTheWindowIgnoresInput();
    void stopEndsTheEngineAndLeavesNoPartialOutput_data();
    void stopEndsTheEngineAndLeavesNoPartialOutput();
    void abnormalEndIsReportedAfterTheOutput_data();
    void abnormalEndIsReportedAfterTheOutput();
    void endlessOutputKeepsItsFirstAndLastPart_data();
    void endlessOutputKeepsItsFirstAndLastPart();
    void captureKeepsTheFirstAndLastBytes_data();
    void captureKeepsTheFirstAndLastBytes();

private:
    // Puts an engine script into a directory whose name has blanks, quotes,
    // a dollar sign and backquotes, and returns the dialog program's path
    // there.
    QString installEngine(const QByteArray& script, bool executable = true);
    QString engineDir() const { return root.filePath(QStringLiteral("bin dir \"q\" $x `y`")); }
    int runs() const;

    QTemporaryDir root;
    QString savedCurrent;
};

void EngineRunTest::init() {
    QVERIFY(root.isValid());
    QVERIFY(QDir().mkpath(engineDir()));
    QFile::remove(QDir(engineDir()).filePath(QStringLiteral("runs")));
    savedCurrent = QDir::currentPath();
}

void EngineRunTest::cleanup() {
    QDir::setCurrent(savedCurrent);
    QVERIFY(!QGuiApplication::overrideCursor());
}

QString EngineRunTest::installEngine(const QByteArray& script, bool executable) {
    QFile engine(QDir(engineDir()).filePath(QStringLiteral("TABWELD")));
    engine.open(QIODevice::WriteOnly | QIODevice::Truncate);
    engine.write(script);
    engine.close();
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
    if (executable) p |= QFile::ExeOwner;
    engine.setPermissions(p);
    return QDir(engineDir()).filePath(QStringLiteral("renamed dialog"));
}

int EngineRunTest::runs() const {
    QFile marks(QDir(engineDir()).filePath(QStringLiteral("runs")));
    if (!marks.open(QIODevice::ReadOnly)) return 0;
    return int(marks.readAll().count('\n'));
}

void EngineRunTest::missingEngineIsReportedAndNothingStarts() {
    DialogDriver d(QDir(engineDir()).filePath(QStringLiteral("TABWELDGUI")));
    QPlainTextEdit* box = qobject_cast<QPlainTextEdit*>(d.control(IDC_COMMAND_LINE));
    box->setPlainText(QStringLiteral("hand edit"));
    d.click(IDC_RUN);
    QCOMPARE(d.prompts.shown.size(), 1);
    QCOMPARE(d.prompts.shown[0].text, "プログラムが存在しないため実行できません。\n" +
                                          QDir(engineDir()).filePath(QStringLiteral("TABWELD")));
    QCOMPARE(d.prompts.shown[0].caption, QStringLiteral("TABWELD"));
    QCOMPARE(d.prompts.shown[0].icon, MessageIcon::Error);
    QCOMPARE(d.prompts.shown[0].buttons, MessageButtons::Ok);
    QCOMPARE(d.commandLine(), QStringLiteral("hand edit"));
}

void EngineRunTest::existingOutputAnsweredNoRunsNothing() {
    DialogDriver d(installEngine(echoEngine));
    const QString out = d.writeFile(QStringLiteral("out.csv"), "old\r\n");
    d.type(IDC_OUTPUT_PATH, out);
    qobject_cast<QPlainTextEdit*>(d.control(IDC_COMMAND_LINE))->setPlainText(QStringLiteral("hand edit"));
    d.prompts.answers = {MessageAnswer::No};
    d.click(IDC_RUN);
    QCOMPARE(d.prompts.shown.size(), 1);
    QCOMPARE(d.prompts.shown[0].text, QStringLiteral("出力ファイルが存在します。\n\n上書きしますか？"));
    QCOMPARE(d.prompts.shown[0].icon, MessageIcon::Question);
    QCOMPARE(d.prompts.shown[0].buttons, MessageButtons::YesNo);
    QCOMPARE(runs(), 0);
    QCOMPARE(d.commandLine(), QStringLiteral("hand edit"));
}

void EngineRunTest::existingOutputAnsweredYesRunsAndRecomposes() {
    DialogDriver d(installEngine(echoEngine));
    const QString out = d.writeFile(QStringLiteral("out.csv"), "old\r\n");
    d.type(IDC_OUTPUT_PATH, out);
    const QString composed = d.commandLine();
    qobject_cast<QPlainTextEdit*>(d.control(IDC_COMMAND_LINE))->setPlainText(QStringLiteral("hand edit"));
    d.prompts.answers = {MessageAnswer::Yes};
    d.click(IDC_RUN);
    QCOMPARE(runs(), 1);
    QCOMPARE(d.commandLine(), composed);
    QCOMPARE(d.prompts.shown.size(), 2);
    const ShownMessage& output = d.prompts.shown[1];
    QCOMPARE(output.caption, QStringLiteral("TABWELD"));
    QCOMPARE(output.icon, MessageIcon::None);
    QCOMPARE(output.buttons, MessageButtons::Ok);
    QVERIFY(output.waitCursor);
    QVERIFY(output.text.startsWith("<>\n<>\n<" + out + ">\n<()()>\n<[]>\n"));
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(d.prompts.unscripted, 0);
}

// Whatever is at the output path is asked about before the engine may
// replace it, whether the dialog could read it or not (a write-only file
// counts only for users other than root, who reads it anyway).
void EngineRunTest::outputThatCannotBeReadIsAskedAboutAll_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("write-only file") << QStringLiteral("write-only");
    QTest::newRow("socket") << QStringLiteral("socket");
    QTest::newRow("fifo without writer") << QStringLiteral("fifo");
}

void EngineRunTest::outputThatCannotBeReadIsAskedAboutAll() {
    QFETCH(QString, kind);
    DialogDriver d(installEngine(echoEngine));
    QString out = d.dir.filePath(QStringLiteral("out.csv"));
    SocketFile socket;
    if (kind == QStringLiteral("write-only")) {
        d.writeFile(QStringLiteral("out.csv"), "old\r\n");
        QVERIFY(QFile::setPermissions(out, QFile::WriteOwner));
    } else if (kind == QStringLiteral("socket")) {
        QVERIFY(socket.create(out));
    } else {
        QCOMPARE(::mkfifo(QFile::encodeName(out).constData(), 0600), 0);
    }
    d.type(IDC_OUTPUT_PATH, out);
    d.prompts.answers = {MessageAnswer::No};
    d.click(IDC_RUN);
    QCOMPARE(d.prompts.takeTexts(),
             QStringList{QStringLiteral("出力ファイルが存在します。\n\n上書きしますか？")});
    QCOMPARE(runs(), 0);
}

void EngineRunTest::emptyOutputPathAsksNothing() {
    DialogDriver d(installEngine(echoEngine));
    d.click(IDC_RUN);
    QCOMPARE(d.prompts.shown.size(), 1);
    QCOMPARE(d.prompts.shown[0].icon, MessageIcon::None);
    QVERIFY(d.prompts.shown[0].text.startsWith(QStringLiteral("<>\n<>\n<>\n<()()>\n<[]>\nstdin")));
    QCOMPARE(runs(), 1);
}

void EngineRunTest::argumentsArriveExactlyAsTyped_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("master");
    QTest::addColumn<bool>("leftJoin");
    QTest::newRow("blanks") << "my base file.csv" << "master  two.csv" << false;
    QTest::newRow("quotes") << "say \"hi\".csv" << "it's.csv" << true;
    QTest::newRow("shell characters") << "$HOME `id` ; echo x" << "a|b&c>d*" << false;
    QTest::newRow("backslashes and Japanese") << "C:\\data\\ベース.csv" << "\\\"" << true;
}

void EngineRunTest::argumentsArriveExactlyAsTyped() {
    QFETCH(QString, base);
    QFETCH(QString, master);
    QFETCH(bool, leftJoin);
    DialogDriver d(installEngine(echoEngine));
    d.type(IDC_BASE_PATH, base);
    d.type(IDC_MASTER_PATH, master);
    d.type(IDC_OUTPUT_PATH, QStringLiteral("no such dir/out put.csv"));
    if (leftJoin) d.click(IDC_ALL_BASE);
    d.click(IDC_RUN);
    QCOMPARE(d.prompts.shown.size(), 1);
    // The raw bytes the engine echoed (the box decodes code page 932).
    const QString echoed = QString::fromStdString(d.state().engineOutput);
    const QString expected = "<" + base + ">\n<" + master + ">\n<no such dir/out put.csv>\n<()()>\n<[]>\n" +
                             (leftJoin ? "<-L>\n" : "") + "stdin empty\n";
    QCOMPARE(echoed.left(expected.size()), expected);
}

void EngineRunTest::relativePathsCountFromTheCurrentDirectory() {
    DialogDriver d(installEngine(echoEngine));
    QDir::setCurrent(d.dir.path());
    d.writeFile(QStringLiteral("rel.csv"), "x\r\n");
    d.type(IDC_OUTPUT_PATH, QStringLiteral("rel.csv"));
    d.prompts.answers = {MessageAnswer::Yes};
    d.click(IDC_RUN);
    QCOMPARE(d.prompts.shown.size(), 2);
    QCOMPARE(d.prompts.shown[0].icon, MessageIcon::Question);
    QVERIFY(d.prompts.shown[1].text.contains("cwd " + QDir(d.dir.path()).canonicalPath() + "\n"));
}

void EngineRunTest::engineThatCannotStartGivesErrorThenEmptyOutput() {
    DialogDriver d(installEngine(echoEngine, false));
    d.click(IDC_RUN);
    QCOMPARE(d.prompts.shown.size(), 2);
    QCOMPARE(d.prompts.shown[0].text,
             QStringLiteral("プログラムが存在しないか、引数に誤りがあるため実行できません。"));
    QCOMPARE(d.prompts.shown[0].icon, MessageIcon::Error);
    QVERIFY(d.prompts.shown[0].waitCursor);
    QCOMPARE(d.prompts.shown[1].text, QString());
    QCOMPARE(d.prompts.shown[1].icon, MessageIcon::None);
    QVERIFY(d.prompts.shown[1].waitCursor);
    QVERIFY(!QGuiApplication::overrideCursor());
}

// Standard error joins standard output, standard input is empty, the last
// line without a line feed is kept, and nothing is cut after 1023 bytes.
// The engine's code page 932 is decoded for display.
void EngineRunTest::outputIsCollectedWhole() {
    QByteArray script = echoEngine;
    script.replace("printf 'last line'\n",
                   "i=0; while [ $i -lt 400 ]; do printf '%05d\\n' $i; i=$((i+1)); done\n"
                   "printf '\\223\\374\\227\\315\\214\\217\\220\\224'\n");  // 入力件数, no line feed
    DialogDriver d(installEngine(script));
    d.click(IDC_RUN);
    QCOMPARE(d.prompts.shown.size(), 1);
    const QString text = d.prompts.shown[0].text;
    QVERIFY(text.contains(QStringLiteral("stdin empty\nto stderr\ncwd ")));
    QVERIFY(text.contains(QStringLiteral("\n00000\n")));
    QVERIFY(text.endsWith(QStringLiteral("\n00399\n入力件数")));
    QVERIFY(d.state().engineOutput.size() > 2400);
}

void EngineRunTest::dialogKeepsProcessingEventsWhileTheEngineRuns() {
    // The engine waits until the file "go" appears; the dialog's thread
    // creates it from a timer, which fires only if the dialog keeps its
    // event loop going during the run. A frozen dialog makes the engine
    // give up and print "frozen".
    QByteArray script =
        "#!/bin/sh\n"
        "cd \"$(dirname \"$0\")\"\n"
        "i=0\n"
        "while [ ! -e go ]; do i=$((i+1)); [ $i -gt 600 ] && { printf frozen; exit 1; }; sleep 0.05; done\n"
        "printf painted\n";
    DialogDriver d(installEngine(script));
    QFile::remove(QDir(engineDir()).filePath(QStringLiteral("go")));
    d.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.dialog.get()));
    bool closedWhileRunning = false;
    QTimer::singleShot(0, [&] {
        // The window may not be closed while the engine runs.
        d.dialog->close();
        closedWhileRunning = !d.dialog->isVisible();
        QFile go(QDir(engineDir()).filePath(QStringLiteral("go")));
        go.open(QIODevice::WriteOnly);
    });
    d.click(IDC_RUN);
    QCOMPARE(d.prompts.shown.size(), 1);
    QCOMPARE(d.prompts.shown[0].text, QStringLiteral("painted"));
    QVERIFY(!closedWhileRunning);
    QVERIFY(d.dialog->isVisible());
}

// Paths chosen with the browse button go to the engine as the file
// system's own bytes, also where they are not UTF-8.
void EngineRunTest::pathsInAnyEncodingReachTheEngineAsTheirBytes() {
    DialogDriver d(installEngine(echoEngine));
    const QByteArray folder = QFile::encodeName(d.dir.path()) + '/';
    const QByteArray base = folder + "\x83\x78\x81\x5B\x83\x58.csv";  // ベース.csv in code page 932
    const QByteArray output = folder + "out\xFF\xFE.csv";
    const int fd = ::open(base.constData(), O_CREAT | O_WRONLY, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "k\r\n", 3), 3);
    ::close(fd);
    d.prompts.files = {base, output};
    d.click(IDC_BASE_BROWSE);
    d.click(IDC_OUTPUT_BROWSE);
    d.click(IDC_RUN);
    QCOMPARE(d.prompts.shown.size(), 1);
    const QByteArray echoed = QByteArray::fromStdString(d.state().engineOutput);
    QVERIFY2(echoed.startsWith("<" + base + ">\n<>\n<" + output + ">\n"), echoed.constData());
}

// A run that lasts shows a window saying so, with the time elapsed and a
// stop button; the main window meanwhile takes no input.
void EngineRunTest::lastingRunShowsProgressAndTheWindowIgnoresInput() {
    DialogDriver d(installEngine("#!/bin/sh\nsleep 1\nprintf done\n"));
    d.dialog->setRunTimings({100, 300});
    d.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.dialog.get()));
    QStringList labels;
    QString typed;
    QTimer::singleShot(500, [&] {
        auto* progress = d.dialog->findChild<RunProgressWindow*>();
        if (!progress || !progress->isVisible()) return;
        for (const QLabel* text : progress->findChildren<QLabel*>()) labels.append(text->text());
        labels.append(progress->stopButton()->text());
        QTest::keyClicks(d.edit(IDC_BASE_PATH), QStringLiteral("typed"));
        typed = d.edit(IDC_BASE_PATH)->text();
    });
    d.click(IDC_RUN);
    labels.sort();
    QCOMPARE(labels, (QStringList{"TABWELDを実行しています。", "中止", "経過時間　0:00"}));
    QCOMPARE(typed, QString());
    QCOMPARE(d.prompts.takeTexts(), QStringList{QStringLiteral("done")});
    QVERIFY(!d.dialog->findChild<RunProgressWindow*>());
}

// 中止 sends SIGTERM, then SIGKILL after the grace period. An engine that
// obeys removes its partial output itself; a killed one's output is
// removed by the dialog, unless the engine never touched the file.
void EngineRunTest::stopEndsTheEngineAndLeavesNoPartialOutput_data() {
    QTest::addColumn<QByteArray>("onTerm");  // the engine's trap for SIGTERM
    QTest::addColumn<bool>("writes");        // the engine writes its output
    QTest::addColumn<bool>("outputExisted");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("outputLeft");
    const QString stopped = QStringLiteral("START\nTABWELDの実行を中止しました。");
    const QString removed = stopped + QStringLiteral("\n書きかけの出力ファイルを削除しました。");
    const QByteArray obey = "rm -f \"$3\"; trap - TERM; kill -TERM $$";
    QTest::newRow("obeys SIGTERM") << obey << true << false << stopped << false;
    QTest::newRow("ignores SIGTERM, new output") << QByteArray() << true << false << removed << false;
    QTest::newRow("ignores SIGTERM, output rewritten") << QByteArray() << true << true << removed << false;
    QTest::newRow("ignores SIGTERM, output untouched") << QByteArray() << false << true << stopped << true;
}

void EngineRunTest::stopEndsTheEngineAndLeavesNoPartialOutput() {
    QFETCH(QByteArray, onTerm);
    QFETCH(bool, writes);
    QFETCH(bool, outputExisted);
    QFETCH(QString, message);
    QFETCH(bool, outputLeft);
    const QByteArray script = "#!/bin/sh\ntrap '" + onTerm + "' TERM\nprintf 'START\\n'\n" +
                              (writes ? "printf partial > \"$3\"\n" : "") +
                              "while :; do :; done\n";
    DialogDriver d(installEngine(script));
    d.dialog->setRunTimings({100, 300});
    const QString out = d.dir.filePath(QStringLiteral("out.csv"));
    if (outputExisted) {
        d.writeFile(QStringLiteral("out.csv"), "old\r\n");
        d.prompts.answers = {MessageAnswer::Yes};
    }
    d.type(IDC_OUTPUT_PATH, out);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* progress = d.dialog->findChild<RunProgressWindow*>();
        if (progress && progress->isVisible() && progress->stopButton()->isEnabled() &&
            QFile::exists(out) == (writes || outputExisted))
            progress->stopButton()->click();
    });
    poll.start(20);
    d.click(IDC_RUN);
    poll.stop();
    QCOMPARE(d.prompts.shown.last().text, message);
    QCOMPARE(QFile::exists(out), outputLeft);
}

// An engine that crashes, is killed or ends with a status other than its
// own 0 and 255 (-1) gets a line saying so after whatever it printed.
void EngineRunTest::abnormalEndIsReportedAfterTheOutput_data() {
    QTest::addColumn<QByteArray>("end");
    QTest::addColumn<QString>("shown");
    const QString abnormal = QStringLiteral("out\nTABWELDが異常終了しました");
    QTest::newRow("status 0") << QByteArray("exit 0") << QStringLiteral("out\n");
    QTest::newRow("status 255, the engine's failure")
        << QByteArray("exit 255") << QStringLiteral("out\n");
    QTest::newRow("status 3") << QByteArray("exit 3") << abnormal + "（終了ステータス 3）。";
    QTest::newRow("segmentation fault")
        << QByteArray("kill -SEGV $$") << abnormal + "（シグナル 11 SIGSEGV）。";
    QTest::newRow("killed") << QByteArray("kill -KILL $$") << abnormal + "（シグナル 9 SIGKILL）。";
    QTest::newRow("terminated from outside")
        << QByteArray("kill -TERM $$") << abnormal + "（シグナル 15 SIGTERM）。";
    QTest::newRow("last line without line feed")
        << QByteArray("printf 'x'; exit 1") << abnormal.left(4) + "x\nTABWELDが異常終了しました（終了ステータス 1）。";
}

void EngineRunTest::abnormalEndIsReportedAfterTheOutput() {
    QFETCH(QByteArray, end);
    QFETCH(QString, shown);
    DialogDriver d(installEngine("#!/bin/sh\nprintf 'out\\n'\n" + end + "\n"));
    d.click(IDC_RUN);
    QCOMPARE(d.prompts.takeTexts(), QStringList{shown});
}

// Output beyond what a box can usefully show is kept as its first and its
// last 64 KiB, cut at line ends, with a line saying how many bytes were
// left out between them.
void EngineRunTest::endlessOutputKeepsItsFirstAndLastPart_data() {
    QTest::addColumn<int>("lines");  // lines of 16 bytes between FIRST and LAST
    QTest::addColumn<bool>("cut");
    QTest::newRow("just fits") << (2 * 65536 - 16) / 16 << false;
    QTest::newRow("20 MB") << 20 * 1000 * 1000 / 16 << true;
}

void EngineRunTest::endlessOutputKeepsItsFirstAndLastPart() {
    QFETCH(int, lines);
    QFETCH(bool, cut);
    const QByteArray script = "#!/bin/sh\nprintf 'FIRST\\n'\nyes '0123456789abcde' | head -n " +
                              QByteArray::number(lines) + "\nprintf 'LAST'\n";
    DialogDriver d(installEngine(script));
    d.click(IDC_RUN);
    QCOMPARE(d.prompts.shown.size(), 1);
    const QString text = d.prompts.shown[0].text;
    const qint64 total = 6 + qint64(lines) * 16 + 4;
    const std::string& kept = d.state().engineOutput;
    QVERIFY(text.startsWith(QStringLiteral("FIRST\n0123456789abcde\n")));
    QVERIFY(text.endsWith(QStringLiteral("\n0123456789abcde\nLAST")));
    const QRegularExpression omitted(QStringLiteral("\n（途中の (\\d+) バイトを省略しました）\n"));
    const QRegularExpressionMatch match = omitted.match(text);
    QCOMPARE(match.hasMatch(), cut);
    if (!cut) {
        QCOMPARE(qint64(kept.size()), total);
        return;
    }
    QVERIFY(kept.size() <= 2 * 65536);
    QVERIFY(kept.size() > 2 * 65536 - 2 * 16);
    QCOMPARE(match.captured(1).toLongLong() + qint64(kept.size()), total);
    // Only whole lines are kept on either side of the cut.
    QCOMPARE(text.count(QStringLiteral("0123456789abcde\n")), int((kept.size() - 6 - 4) / 16));
}

// The capture behind it, with 8 bytes kept at either end, fed in pieces
// of every size.
void EngineRunTest::captureKeepsTheFirstAndLastBytes_data() {
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("tail");
    const QByteArray letters = "abcdefghijklmnopqrstuvwxyz";
    QTest::newRow("nothing") << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("head only") << letters.left(8) << letters.left(8) << QByteArray();
    QTest::newRow("head and part of a tail") << letters.left(13) << letters.left(8) << letters.mid(8, 5);
    QTest::newRow("both whole, nothing left out") << letters.left(16) << letters.left(8) << letters.mid(8, 8);
    QTest::newRow("one byte left out") << letters.left(17) << letters.left(8) << letters.mid(9, 8);
    QTest::newRow("many left out") << letters.repeated(40) << letters.left(8) << letters.right(8);
}

void EngineRunTest::captureKeepsTheFirstAndLastBytes() {
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, tail);
    for (qsizetype piece = 1; piece <= 20; ++piece) {
        EngineOutputCapture capture(8);
        for (qsizetype at = 0; at < output.size(); at += piece)
            capture.append(output.mid(at, piece).toStdString());
        QCOMPARE(QByteArray::fromStdString(capture.head()), head);
        QCOMPARE(QByteArray(capture.tail().data(), qsizetype(capture.tail().size())), tail);
        QCOMPARE(capture.total(), quint64(output.size()));
        QCOMPARE(capture.omitted(), quint64(output.size() - head.size() - tail.size()));
    }
}

QTEST_MAIN(EngineRunTest)
#include "tst_engine_run.moc"
