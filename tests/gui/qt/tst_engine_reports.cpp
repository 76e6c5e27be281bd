// EngineReports, the Qt hand-off of an engine process's reports: they reach
// the handlers in order (output, progress and report before the end) from the
// event loop, never inside start(); the reports of a process that was
// ended, or that a newer start replaced, are dropped even when they were
// already queued; a process that cannot be started reports nothing.
#include "engine_reports.h"

#include <QTemporaryDir>
#include <QtTest>

#include <string>
#include <vector>

using namespace tabweld::gui;

namespace {

// What the handlers were given, in order: "o:" output, "p:" progress bytes,
// "r:" report bytes, "end:" the exit status.
struct Recorded {
    std::vector<std::string> events;
    EngineHandlers handlers() {
        return {[this](std::string_view bytes) { events.push_back("o:" + std::string(bytes)); },
                [this](std::string_view bytes) { events.push_back("p:" + std::string(bytes)); },
                [this](std::string_view bytes) { events.push_back("r:" + std::string(bytes)); },
                [this](const ProcessEnd& end) { events.push_back("end:" + std::to_string(end.code)); }};
    }
    bool ended() const { return !events.empty() && events.back().starts_with("end:"); }
};

// bash running `script`, with the channels open when asked (bash, since a
// channel's descriptor may be above 9, which not every shell redirects to).
EngineLaunch shell(const std::string& script, bool progress = false, bool report = false) {
    EngineLaunch launch;
    launch.program = "/bin/bash";
    launch.arguments = {"-c", script};
    launch.progress = progress;
    launch.report = report;
    return launch;
}

// Everything the process reports, joined by kind, with the end last.
std::vector<std::string> joined(const std::vector<std::string>& events) {
    std::string output;
    std::string progress;
    std::string report;
    std::vector<std::string> result;
    for (const std::string& e : events) {
        if (e.starts_with("o:")) output += e.substr(2);
        if (e.starts_with("p:")) progress += e.substr(2);
        if (e.starts_with("r:")) report += e.substr(2);
        if (e.starts_with("end:")) result = {"o:" + output, "p:" + progress, "r:" + report, e};
    }
    return result;
}

}  // namespace

class EngineReportsTest : public QObject {
    Q_OBJECT
private slots:
    void reportsComeInOrderFromTheEventLoop();
    void endedProcessReportsNothingMore();
    void newerStartDropsTheOlderReports();
    void processNotStartedReportsNothing();
};

void EngineReportsTest::reportsComeInOrderFromTheEventLoop() {
    EngineReports reports;
    Recorded recorded;
    QVERIFY(reports.start(shell("printf 'master 1 2\\n' >&\"$TABWELD_PROGRESS_FD\"; printf one; printf two; "
                                "printf 'matched 4\\n' >&\"$TABWELD_REPORT_FD\"; exit 3",
                                true, true),
                          recorded.handlers()));
    QVERIFY(recorded.events.empty());  // never inside start()
    QTRY_VERIFY_WITH_TIMEOUT(recorded.ended(), 60000);
    QCOMPARE(joined(recorded.events),
             (std::vector<std::string>{"o:onetwo", "p:master 1 2\n", "r:matched 4\n", "end:3"}));
    // Nothing comes after the end.
    QCOMPARE(recorded.events.back(), std::string("end:3"));
}

// The process has ended and its reports are queued, not yet delivered, when
// it is ended: none of them reaches the handlers.
void EngineReportsTest::endedProcessReportsNothingMore() {
    EngineReports reports;
    Recorded recorded;
    QVERIFY(reports.start(shell("printf late"), recorded.handlers()));
    QVERIFY(reports.process());
    reports.process()->endWithin(60000);  // its end handler has run, its reports are queued
    reports.end();
    QVERIFY(!reports.process());
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QVERIFY(recorded.events.empty());
}

void EngineReportsTest::newerStartDropsTheOlderReports() {
    EngineReports reports;
    Recorded older;
    Recorded newer;
    QVERIFY(reports.start(shell("printf older"), older.handlers()));
    reports.process()->endWithin(60000);
    QVERIFY(reports.start(shell("printf newer"), newer.handlers()));
    QTRY_VERIFY_WITH_TIMEOUT(newer.ended(), 60000);
    QVERIFY(older.events.empty());
    QCOMPARE(joined(newer.events), (std::vector<std::string>{"o:newer", "p:", "r:", "end:0"}));
}

void EngineReportsTest::processNotStartedReportsNothing() {
    QTemporaryDir dir;
    EngineReports reports;
    Recorded recorded;
    EngineLaunch launch;
    launch.program = dir.filePath(QStringLiteral("missing")).toStdString();
    QVERIFY(!reports.start(launch, recorded.handlers()));
    QVERIFY(!reports.process());
    QCoreApplication::processEvents();
    QVERIFY(recorded.events.empty());
}

QTEST_MAIN(EngineReportsTest)
#include "tst_engine_reports.moc"
