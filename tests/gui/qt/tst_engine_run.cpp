// Running the engine through the Qt front end: the run goes on while the
// dialog keeps painting, a lasting run shows its progress window while the
// main window takes no input and asks before it closes, 中止 and the stop signals
// end a real engine process, and an engine that cannot start gets only its
// message. The engine is a small shell script standing in for TABWELD,
// placed next to where the dialog program pretends to run from; it waits
// for the test's files rather than for time, and every wait of the test is
// bounded by a generous timeout.
#include "dialog_driver.h"

#include "engine_output_box.h"
#include "qt_prompt_service.h"
#include "run_progress_window.h"
#include "termination_signals.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <signal.h>

using namespace tabweld::gui;
using namespace tabweld::gui::test;

namespace {

// Waits (a minute at most) until the file "go" appears next to the script.
const QByteArray waitForGo =
    "i=0\n"
    "while [ ! -e \"$(dirname \"$0\")/go\" ]; do\n"
    "  i=$((i+1)); [ $i -gt 1200 ] && { printf 'no go'; exit 1; }; sleep 0.05\n"
    "done\n";

}  // namespace

class EngineRunTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void lastingRunShowsProgressAndTheWindowTakesNoInput();
    void theEnginesProgressShowsInTheWindow();
    void stopEndsTheEngineAndLeavesNoUnfinishedOutput_data();
    void stopEndsTheEngineAndLeavesNoUnfinishedOutput();
    void closeBoxDuringARunAsksThenStopsAndCloses();
    void stopSignalEndsTheRunAndTheDialog();
    void engineThatCannotStartGivesOnlyItsMessage();
    void realOutputBoxTakesTheUsersClick();

private:
    // Puts an engine script into a directory whose name has blanks, quotes,
    // a dollar sign and backquotes, and returns the dialog program's path
    // there.
    QString installEngine(const QByteArray& script, bool executable = true);
    QString engineDir() const { return root.filePath(QStringLiteral("bin dir \"q\" $x `y`")); }
    void go() const;

    QTemporaryDir root;
};

void EngineRunTest::init() {
    QVERIFY(root.isValid());
    QVERIFY(QDir().mkpath(engineDir()));
    QFile::remove(QDir(engineDir()).filePath(QStringLiteral("go")));
}

void EngineRunTest::cleanup() { QVERIFY(!QGuiApplication::overrideCursor()); }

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

void EngineRunTest::go() const {
    QFile file(QDir(engineDir()).filePath(QStringLiteral("go")));
    file.open(QIODevice::WriteOnly);
}

// A run that lasts shows a window saying so, with the time elapsed and a
// stop button; the main window meanwhile takes no input, is closed only
// after a question (answered No here), and shows the wait cursor.
void EngineRunTest::lastingRunShowsProgressAndTheWindowTakesNoInput() {
    DialogDriver d(installEngine("#!/bin/sh\n" + waitForGo + "printf done\n"));
    d.dialog->controller().setRunTimings({100, 300});
    d.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.dialog.get()));
    d.click(IDC_RUN);
    QVERIFY(QTest::qWaitFor([&] { return d.dialog->progressWindow() &&
                                         d.dialog->progressWindow()->isVisible(); },
                            generousTimeoutMs));
    auto* progress = qobject_cast<RunProgressWindow*>(d.dialog->progressWindow());
    QVERIFY(progress);
    QStringList labels;
    for (const QLabel* text : progress->findChildren<QLabel*>()) labels.append(text->text());
    QVERIFY(labels.contains(QStringLiteral("TABWELDを実行しています。")));
    QVERIFY(progress->elapsedLabel()->text().startsWith(QStringLiteral("経過時間　0:")));
    // This engine reports no progress: no phase, a busy bar, no remaining
    // time.
    QCOMPARE(progress->phaseLabel()->text(), QString());
    QCOMPARE(progress->bar()->maximum(), 0);
    QCOMPARE(progress->remainingLabel()->text(), QStringLiteral("残り時間　不明"));
    QCOMPARE(progress->stopButton()->text(), QStringLiteral("中止"));
    // Beside the dialog, on the screen, never over 実行 or 終了.
    QVERIFY(progress->screen()->availableGeometry().contains(progress->frameGeometry()));
    for (int id : {IDC_RUN, IDCANCEL}) {
        const QRect button(d.control(id)->mapToGlobal(QPoint(0, 0)), d.control(id)->size());
        QVERIFY2(!progress->frameGeometry().intersects(button), qPrintable(QString::number(id)));
    }
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QTest::keyClicks(d.edit(IDC_BASE_PATH), QStringLiteral("typed"));
    QCOMPARE(d.edit(IDC_BASE_PATH)->text(), QString());
    d.prompts.answers = {MessageAnswer::No};
    d.dialog->close();
    QVERIFY(d.dialog->isVisible());
    QCOMPARE(d.prompts.takeTexts(), QStringList{QStringLiteral("実行中です。中止して終了しますか？")});

    go();
    QVERIFY(d.waitForRunEnd());
    QCOMPARE(d.prompts.takeTexts(), QStringList{QStringLiteral("done")});
    QVERIFY(!d.dialog->progressWindow());
    QVERIFY(d.dialog->isVisible());
    QTest::keyClicks(d.edit(IDC_BASE_PATH), QStringLiteral("typed"));
    QCOMPARE(d.edit(IDC_BASE_PATH)->text(), QStringLiteral("typed"));
}

// An engine that reports its progress on the channel the dialog opened:
// the window shows its phase, a bar of the whole run (the master's 1000
// bytes done, 1500 of the base's 3000), the elapsed and the remaining time.
void EngineRunTest::theEnginesProgressShowsInTheWindow() {
    DialogDriver d(installEngine("#!/bin/bash\n"
                                 "p=$TABWELD_PROGRESS_FD\n"
                                 "printf 'master 0 1000\\n' >&$p\n"
                                 "printf 'master 1000 1000\\njoin 0 3000\\njoin 1500 3000\\n' >&$p\n" +
                                 waitForGo + "printf done\n"));
    d.dialog->controller().setRunTimings({100, 300});
    d.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.dialog.get()));
    d.click(IDC_RUN);
    RunProgressWindow* progress = nullptr;
    QVERIFY(QTest::qWaitFor(
        [&] {
            progress = qobject_cast<RunProgressWindow*>(d.dialog->progressWindow());
            return progress && progress->isVisible() && progress->phaseLabel()->text() == QStringLiteral("結合中");
        },
        generousTimeoutMs));
    QCOMPARE(progress->bar()->maximum(), 1000);
    QCOMPARE(progress->bar()->value(), 625);
    QVERIFY(progress->elapsedLabel()->text().startsWith(QStringLiteral("経過時間　0:")));
    QVERIFY(progress->remainingLabel()->text().startsWith(QStringLiteral("残り時間　")));
    QVERIFY(progress->remainingLabel()->text() != QStringLiteral("残り時間　不明"));
    // The times and the bar sit side by side with 中止, below the phase.
    QVERIFY(progress->bar()->geometry().top() > progress->phaseLabel()->geometry().bottom());
    QVERIFY(progress->stopButton()->geometry().top() > progress->bar()->geometry().bottom());
    QVERIFY(progress->remainingLabel()->geometry().left() > progress->elapsedLabel()->geometry().right());
    QVERIFY(progress->stopButton()->geometry().left() > progress->remainingLabel()->geometry().right());

    go();
    QVERIFY(d.waitForRunEnd());
    QCOMPARE(d.prompts.takeTexts(), QStringList{QStringLiteral("done")});
    QVERIFY(!d.dialog->progressWindow());
}

// 中止 asks the engine to end (SIGTERM), then kills it after the grace
// period. An engine that obeys removes its unfinished output itself; a
// killed one's is removed by the dialog.
void EngineRunTest::stopEndsTheEngineAndLeavesNoUnfinishedOutput_data() {
    QTest::addColumn<QByteArray>("onTerm");  // the engine's trap for SIGTERM
    QTest::addColumn<bool>("outputExisted");  // an older output was there, its overwrite confirmed
    QTest::addColumn<QString>("message");
    const QString stopped = QStringLiteral("START\nTABWELDの実行を中止しました。");
    const QString removed = stopped + QStringLiteral("\n書きかけの出力ファイルを削除しました。");
    const QString leftEmpty = stopped + QStringLiteral("\n出力ファイルは空のまま残っています。");
    const QByteArray removes = "rm -f \"$3\"; trap - TERM; kill -TERM $$";
    const QByteArray empties = ": > \"$3\"; trap - TERM; kill -TERM $$";
    QTest::newRow("obeys SIGTERM") << removes << false << removed;
    QTest::newRow("ignores SIGTERM") << QByteArray() << false << removed;
    QTest::newRow("obeys SIGTERM, output was there") << empties << true << leftEmpty;
    QTest::newRow("ignores SIGTERM, output was there") << QByteArray() << true << leftEmpty;
}

void EngineRunTest::stopEndsTheEngineAndLeavesNoUnfinishedOutput() {
    QFETCH(QByteArray, onTerm);
    QFETCH(bool, outputExisted);
    QFETCH(QString, message);
    const QByteArray script = "#!/bin/sh\ntrap '" + onTerm +
                              "' TERM\nprintf 'START\\n'\nprintf partial > \"$3\"\n"
                              "while :; do sleep 0.1; done\n";
    DialogDriver d(installEngine(script));
    d.dialog->controller().setRunTimings({100, 300});
    const QString out = outputExisted ? d.writeFile(QStringLiteral("out.csv"), "old\r\n")
                                      : d.dir.filePath(QStringLiteral("out.csv"));
    if (outputExisted) d.prompts.answers = {MessageAnswer::Yes};
    d.type(IDC_OUTPUT_PATH, out);
    d.click(IDC_RUN);
    QVERIFY(QTest::qWaitFor([&] { return d.dialog->progressWindow() && QFileInfo(out).size() == 7; },
                            generousTimeoutMs));
    d.prompts.shown.clear();
    qobject_cast<RunProgressWindow*>(d.dialog->progressWindow())->stopButton()->click();
    QVERIFY(d.waitForRunEnd());
    QCOMPARE(d.prompts.shown.size(), 1);
    QCOMPARE(d.prompts.shown[0].text, message);
    // A file that was there keeps its name, emptied; a new one is gone.
    QCOMPARE(QFile::exists(out), outputExisted);
    if (outputExisted) QCOMPARE(QFileInfo(out).size(), 0);
}

// The close box (or Alt+F4) during a run asks whether to stop it: No keeps
// the run and the dialog; Yes stops the run as 中止 does and the dialog
// closes once the engine has ended, without its output.
void EngineRunTest::closeBoxDuringARunAsksThenStopsAndCloses() {
    const QByteArray script = "#!/bin/sh\ntrap 'rm -f \"$3\"; trap - TERM; kill -TERM $$' TERM\n"
                              "printf partial > \"$3\"\nwhile :; do sleep 0.1; done\n";
    DialogDriver d(installEngine(script));
    d.dialog->controller().setRunTimings({100, 3000});
    const QString out = d.dir.filePath(QStringLiteral("out.csv"));
    d.type(IDC_OUTPUT_PATH, out);
    d.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.dialog.get()));
    d.click(IDC_RUN);
    QVERIFY(QTest::qWaitFor([&] { return d.dialog->progressWindow() && QFile::exists(out); },
                            generousTimeoutMs));
    const QString question = QStringLiteral("実行中です。中止して終了しますか？");
    d.prompts.answers = {MessageAnswer::No};
    d.dialog->close();
    QCOMPARE(d.prompts.shown.size(), 1);
    QCOMPARE(d.prompts.shown[0].text, question);
    QCOMPARE(d.prompts.shown[0].icon, MessageIcon::Question);
    QVERIFY(d.dialog->isVisible());
    QVERIFY(d.dialog->controller().running());

    d.prompts.answers = {MessageAnswer::Yes};
    d.dialog->close();
    QVERIFY(QTest::qWaitFor([&] { return !d.dialog->isVisible(); }, generousTimeoutMs));
    QVERIFY(!d.dialog->controller().running());
    QCOMPARE(d.prompts.shown.size(), 2);
    QCOMPARE(d.prompts.shown[1].text, question);
    QVERIFY(!QFile::exists(out));
}

// SIGTERM (as at a logout) stops a run as 中止 does and ends the dialog,
// instead of leaving the engine running on its own.
void EngineRunTest::stopSignalEndsTheRunAndTheDialog() {
    const QByteArray script = "#!/bin/sh\ntrap 'rm -f \"$3\"; trap - TERM; kill -TERM $$' TERM\n"
                              "printf partial > \"$3\"\nwhile :; do sleep 0.1; done\n";
    DialogDriver d(installEngine(script));
    TerminationSignals stopSignals;
    QObject::connect(&stopSignals, &TerminationSignals::received, d.dialog.get(),
                     &CTABWELDGUIDlg::endSession);
    const QString out = d.dir.filePath(QStringLiteral("out.csv"));
    d.type(IDC_OUTPUT_PATH, out);
    d.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.dialog.get()));
    d.click(IDC_RUN);
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(out); }, generousTimeoutMs));
    ::raise(SIGTERM);
    QVERIFY(QTest::qWaitFor([&] { return !d.dialog->isVisible(); }, generousTimeoutMs));
    QVERIFY(!d.dialog->controller().running());
    QVERIFY(d.prompts.shown.isEmpty());
    QVERIFY(!QFile::exists(out));
}

// An engine file that cannot be started (not executable) gets its message,
// shown with the wait cursor, and nothing else.
void EngineRunTest::engineThatCannotStartGivesOnlyItsMessage() {
    DialogDriver d(installEngine("#!/bin/sh\necho ran\n", false));
    d.click(IDC_RUN);
    QCOMPARE(d.prompts.shown.size(), 1);
    QCOMPARE(d.prompts.shown[0].text,
             QStringLiteral("プログラムが存在しないか、引数に誤りがあるため実行できません。"));
    QCOMPARE(d.prompts.shown[0].icon, MessageIcon::Error);
    QVERIFY(d.prompts.shown[0].waitCursor);
    QVERIFY(!d.dialog->controller().running());
}

// The box that shows the engine's output comes while the run still holds
// the main window's input: the box itself takes the user's click.
void EngineRunTest::realOutputBoxTakesTheUsersClick() {
    QtPromptService prompts;
    MemoryFolderStore folders;
    CTABWELDGUIDlg dialog(prompts, folders, installEngine("#!/bin/sh\nprintf done\n"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    bool clicked = false;
    bool closedByTest = false;
    QDeadlineTimer deadline;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<EngineOutputBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (!clicked) {
            clicked = true;
            deadline.setRemainingTime(generousTimeoutMs);
            QCOMPARE(box->textBox()->toPlainText(), QStringLiteral("done"));
            QTest::mouseClick(box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        } else if (deadline.hasExpired()) {
            // The click did not reach it: close it so that the test ends.
            closedByTest = true;
            box->accept();
        }
    });
    poll.start(20);
    qobject_cast<QAbstractButton*>(dialog.control(IDC_RUN))->click();
    QVERIFY(QTest::qWaitFor([&] { return clicked && !dialog.controller().running(); },
                            2 * generousTimeoutMs));
    QVERIFY(!closedByTest);
}

QTEST_MAIN(EngineRunTest)
#include "tst_engine_run.moc"
