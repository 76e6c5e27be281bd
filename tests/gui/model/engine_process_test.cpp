// EngineProcess on this system: the program started with its arguments as
// exact bytes and the environment asked for, standard error joined to
// standard output, standard input empty; its output in order and its end
// reported from the process's own thread; asking it to end, killing it, and
// noticing its end while a process it started still holds the pipe. Every
// wait is bounded by a generous timeout.
#include "engine_process.h"
#include "case_name.h"
#include "process_reports.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace tabweld::gui {
namespace {

using tabweld::testing::ScratchDir;
using tabweld::testing::writeFile;

using Reports = test::ProcessReports;

class EngineProcessTest : public ::testing::Test {
protected:
    // A shell script as the program.
    std::string script(const std::string& body) {
        const std::string path = dir.path("engine");
        writeFile(path, "#!/bin/sh\n" + body);
        ::chmod(path.c_str(), 0755);
        return path;
    }

    ScratchDir dir;
    Reports reports;
};

TEST_F(EngineProcessTest, ArgumentsEnvironmentAndStreamsAreTheEngines) {
    ::setenv("TABWELD_CONSOLE_ENCODING", "UTF-8", 1);
    ::setenv("TABWELD_TEST_INHERITED", "kept", 1);
    EngineLaunch launch;
    launch.program = script(
        "printf '%s\\n' \"$(pwd -P)\"\n"
        "for a in \"$@\"; do printf '<%s>\\n' \"$a\"; done\n"
        "if read -r line; then echo \"stdin: $line\"; else echo 'stdin empty'; fi\n"
        "echo \"encoding $TABWELD_CONSOLE_ENCODING, $TABWELD_TEST_INHERITED\"\n"
        "printf 'to stderr\\n' >&2\n"
        "printf 'last line'\n");
    launch.arguments = {"", "two  blanks", "$HOME `id` \"q\" 'x'", "\x83\x78\xFF", "-L"};
    launch.environment = {{"TABWELD_CONSOLE_ENCODING", "CP932"}};
    EngineProcess process;
    ASSERT_TRUE(process.start(launch, reports.output(), reports.end()));
    const std::optional<ProcessEnd> end = reports.waitForEnd();
    ::unsetenv("TABWELD_CONSOLE_ENCODING");
    ::unsetenv("TABWELD_TEST_INHERITED");
    ASSERT_TRUE(end.has_value());
    EXPECT_FALSE(end->signalled);
    EXPECT_EQ(end->code, 0);
    // The engine runs in the dialog's current directory.
    const std::string directory = std::filesystem::canonical(std::filesystem::current_path());
    EXPECT_EQ(reports.text(),
              directory + "\n<>\n<two  blanks>\n<$HOME `id` \"q\" 'x'>\n<\x83\x78\xFF>\n<-L>\n"
              "stdin empty\nencoding CP932, kept\nto stderr\nlast line");
}

TEST_F(EngineProcessTest, ProgramThatCannotStartReportsNothing) {
    for (const bool exists : {false, true}) {
        EngineLaunch launch;
        launch.program = dir.path("not executable");
        if (exists) writeFile(launch.program, "#!/bin/sh\necho ran\n");
        EngineProcess process;
        EXPECT_FALSE(process.start(launch, reports.output(), reports.end()));
    }
    EXPECT_EQ(reports.text(), "");
}

struct EndCase {
    const char* name;
    const char* body;
    ProcessEnd end;
};

class EngineProcessEndTest : public EngineProcessTest,
                             public ::testing::WithParamInterface<EndCase> {};

TEST_P(EngineProcessEndTest, HowTheProcessEndedIsReported) {
    EngineLaunch launch;
    launch.program = script(GetParam().body);
    EngineProcess process;
    ASSERT_TRUE(process.start(launch, reports.output(), reports.end()));
    const std::optional<ProcessEnd> end = reports.waitForEnd();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->signalled, GetParam().end.signalled);
    EXPECT_EQ(end->code, GetParam().end.code);
    EXPECT_EQ(end->signalName, GetParam().end.signalName);
}

INSTANTIATE_TEST_SUITE_P(Ends, EngineProcessEndTest,
                         ::testing::Values(EndCase{"Status3", "exit 3\n", {false, 3, ""}},
                                           EndCase{"EnginesFailure", "exit 255\n", {false, 255, ""}},
                                           EndCase{"Crash", "kill -SEGV $$\n", {true, SIGSEGV, "SIGSEGV"}}),
                         test::caseName);

// Asked to end, the engine gets SIGTERM; one that ignores it ends by kill.
TEST_F(EngineProcessTest, AskToEndThenKill) {
    EngineLaunch launch;
    launch.program = script("trap 'echo asked' TERM\necho started\nwhile :; do sleep 1; done\n");
    EngineProcess process;
    ASSERT_TRUE(process.start(launch, reports.output(), reports.end()));
    ASSERT_TRUE(reports.waitForOutput("started\n"));
    EXPECT_TRUE(process.askToEnd());
    ASSERT_TRUE(reports.waitForOutput("asked\n"));
    process.kill();
    const std::optional<ProcessEnd> end = reports.waitForEnd();
    ASSERT_TRUE(end.has_value());
    EXPECT_TRUE(end->signalled);
    EXPECT_EQ(end->code, SIGKILL);
}

// A program that ends on the spot stops the engine there and then: asked to
// end, then killed when it does not within the grace given.
TEST_F(EngineProcessTest, EndWithinAsksThenKills) {
    for (const bool obeys : {true, false}) {
        Reports run;
        EngineLaunch launch;
        launch.program = script(std::string("trap '") + (obeys ? "exit 7" : "echo asked") +
                                "' TERM\necho started\nwhile :; do sleep 0.1; done\n");
        EngineProcess process;
        ASSERT_TRUE(process.start(launch, run.output(), run.end()));
        ASSERT_TRUE(run.waitForOutput("started\n"));
        // The engine that obeys is given all the time it may need; the other
        // is killed after a short grace, whatever the machine's speed.
        EXPECT_EQ(process.endWithin(obeys ? 60000 : 200), !obeys);
        const std::optional<ProcessEnd> end = run.waitForEnd();
        ASSERT_TRUE(end.has_value());
        EXPECT_EQ(end->signalled, !obeys);
        EXPECT_EQ(end->code, obeys ? 7 : SIGKILL);
    }
}

// The end is the engine's, not the pipe's: a process the engine left behind
// with the pipe open does not hold the run up.
TEST_F(EngineProcessTest, EndIsNoticedWhileAnotherProcessHoldsThePipe) {
    const std::string fifo = dir.path("hold");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EngineLaunch launch;
    launch.program = script("(read line < '" + fifo + "') &\necho $!\necho engine done\n");
    EngineProcess process;
    ASSERT_TRUE(process.start(launch, reports.output(), reports.end()));
    const std::optional<ProcessEnd> end = reports.waitForEnd();
    // Let the one left behind go.
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) {
        EXPECT_EQ(::write(writer, "go\n", 3), 3);
        ::close(writer);
    }
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->code, 0);
    EXPECT_NE(reports.text().find("engine done\n"), std::string::npos);
}

TEST_F(EngineProcessTest, LargeOutputArrivesWholeAndInOrder) {
    EngineLaunch launch;
    launch.program = script("seq 1 300000\n");
    EngineProcess process;
    ASSERT_TRUE(process.start(launch, reports.output(), reports.end()));
    ASSERT_TRUE(reports.waitForEnd().has_value());
    std::string expected;
    for (int i = 1; i <= 300000; ++i) expected += std::to_string(i) + '\n';
    EXPECT_EQ(reports.text(), expected);
}

// A process still running when its EngineProcess goes is killed and reaped.
TEST_F(EngineProcessTest, DestroyingEndsTheProcess) {
    EngineLaunch launch;
    launch.program = script("echo $$\nwhile :; do sleep 1; done\n");
    pid_t pid = 0;
    {
        EngineProcess process;
        ASSERT_TRUE(process.start(launch, reports.output(), reports.end()));
        ASSERT_TRUE(reports.waitForOutput("\n"));
        pid = static_cast<pid_t>(std::stol(reports.text()));
    }
    ASSERT_GT(pid, 0);
    EXPECT_NE(::kill(pid, 0), 0);
}

// The channels: asked for, the engine finds the progress channel's
// descriptor in TABWELD_PROGRESS_FD and the report channel's in
// TABWELD_REPORT_FD, and what it writes there reaches the progress and the
// report handler, all before the end, the report whole even when the
// engine writes it just before it ends; a channel closed early or never
// used is not the end of the run. Not asked for, the engine gets no such
// variable, not even the one the dialog itself was started with.
struct ChannelCase {
    const char* name;
    bool asked;            // the progress channel
    bool reportAsked;      // the report channel
    const char* body;      // a bash script's
    const char* output;    // what it prints
    const char* progress;  // what reaches the progress handler
    std::string report;    // what reaches the report handler
};

// The lines "1" to "n", each ended by a line feed, as `seq 1 n` prints them.
std::string countedLines(int n) {
    std::string lines;
    for (int i = 1; i <= n; ++i) lines += std::to_string(i) + '\n';
    return lines;
}

class EngineProcessChannelTest : public EngineProcessTest,
                                 public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(EngineProcessChannelTest, ChannelBytesReachTheirHandlersAndTheRunGoesOn) {
    const ChannelCase& c = GetParam();
    ::setenv("TABWELD_PROGRESS_FD", "1", 1);
    ::setenv("TABWELD_REPORT_FD", "1", 1);
    EngineLaunch launch;
    launch.program = dir.path("engine");
    writeFile(launch.program, std::string("#!/bin/bash\n") + c.body);
    ::chmod(launch.program.c_str(), 0755);
    launch.progress = c.asked;
    launch.report = c.reportAsked;
    EngineProcess process;
    const bool started =
        process.start(launch, reports.output(), reports.end(), reports.progress(), reports.report());
    ::unsetenv("TABWELD_PROGRESS_FD");
    ::unsetenv("TABWELD_REPORT_FD");
    ASSERT_TRUE(started);
    const std::optional<ProcessEnd> end = reports.waitForEnd();
    ASSERT_TRUE(end.has_value());
    EXPECT_FALSE(end->signalled);
    EXPECT_EQ(end->code, 0);
    EXPECT_EQ(reports.text(), c.output);
    EXPECT_EQ(reports.progressText(), c.progress);
    EXPECT_EQ(reports.reportText(), c.report);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EngineProcessChannelTest,
    ::testing::Values(
        ChannelCase{"Reported", true, false,
                    "p=$TABWELD_PROGRESS_FD\n"
                    "printf 'master 0 10\\n' >&$p\n"
                    "echo START\n"
                    "printf 'master 10 10\\njoin 0 -\\n' >&$p\n"
                    "printf 'join 5 -\\n' >&$p\n"
                    "echo END\n",
                    "START\nEND\n", "master 0 10\nmaster 10 10\njoin 0 -\njoin 5 -\n", ""},
        ChannelCase{"ClosedEarly", true, false,
                    "printf 'master 0 -\\n' >&$TABWELD_PROGRESS_FD\n"
                    "eval \"exec $TABWELD_PROGRESS_FD>&-\"\n"
                    "seq 1 3\n",
                    "1\n2\n3\n", "master 0 -\n", ""},
        ChannelCase{"NeverUsed", true, false, "echo \"[$TABWELD_PROGRESS_FD]\" | tr -d '0-9'\n", "[]\n", "",
                    ""},
        ChannelCase{"NotAsked", false, false,
                    "echo \"[${TABWELD_PROGRESS_FD-none}] [${TABWELD_REPORT_FD-none}]\"\n",
                    "[none] [none]\n", "", ""},
        // The report, written last: more than a pipe holds, the engine
        // ending at once after it.
        ChannelCase{"ReportWrittenAtTheEnd", false, true,
                    "echo START\nseq 1 40000 >&$TABWELD_REPORT_FD\n", "START\n", "", countedLines(40000)},
        ChannelCase{"BothChannels", true, true,
                    "printf 'master 0 10\\n' >&$TABWELD_PROGRESS_FD\n"
                    "echo \"[$TABWELD_PROGRESS_FD]\" | tr -d '0-9'\n"
                    "printf 'matched 3\\nunmatched 1\\n' >&$TABWELD_REPORT_FD\n",
                    "[]\n", "master 0 10\n", "matched 3\nunmatched 1\n"},
        ChannelCase{"ReportOnly", false, true,
                    "echo \"[${TABWELD_PROGRESS_FD-none}]\"\n"
                    "printf 'matched 0\\n' >&$TABWELD_REPORT_FD\n",
                    "[none]\n", "", "matched 0\n"},
        ChannelCase{"ReportClosedEarly", false, true,
                    "printf 'matched 2\\n' >&$TABWELD_REPORT_FD\n"
                    "eval \"exec $TABWELD_REPORT_FD>&-\"\n"
                    "seq 1 2\n",
                    "1\n2\n", "", "matched 2\n"}),
    test::caseName);

}  // namespace
}  // namespace tabweld::gui
