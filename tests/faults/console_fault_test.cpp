// The console under faults: standard output that cannot be written (a full
// device, closed at start) fails the run with 255 while the join itself is
// done; standard descriptors closed at start never receive a file the run
// opens; each console line is out as soon as it is produced; and the text is
// UTF-8 on a terminal whose locale variables name UTF-8, code page 932
// everywhere else. Standard output whose reader has gone (`| head`) is a
// failed write like any other, not a silent death by SIGPIPE.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

#include "console_text.h"
#include "engine_process.h"
#include "sample_files.h"
#include "scratch_dir.h"

namespace tabweld::testing {
namespace {

// Standard descriptors as the run finds them.
struct DescriptorCase {
    const char* name;
    bool closeStdin, closeStdout, closeStderr;
    bool stdoutOnFull;  // standard output is /dev/full
    bool stdoutReaderGone;  // standard output is a pipe whose reader has gone (`| head`)
    int status;         // the exit status expected
};

void PrintTo(const DescriptorCase& c, std::ostream* os) { *os << c.name; }

class StandardDescriptorTest : public ::testing::TestWithParam<DescriptorCase> {};

// In every case the join itself is done and its output written whole: only
// the exit status tells whether the console text reached its reader.
TEST_P(StandardDescriptorTest, JoinsAndReportsConsoleFailure) {
    const DescriptorCase& c = GetParam();
    ScratchDir dir;
    writeFile(dir.path("base.csv"), kBase);
    writeFile(dir.path("master.csv"), kMaster);
    EngineOptions options;
    options.inChild = [&c] {
        if (c.stdoutOnFull) {
            const int full = ::open("/dev/full", O_WRONLY);
            if (full < 0 || ::dup2(full, STDOUT_FILENO) < 0) return false;
            ::close(full);
        }
        if (c.stdoutReaderGone) {
            int ends[2];
            if (::pipe(ends) != 0 || ::dup2(ends[1], STDOUT_FILENO) < 0) return false;
            ::close(ends[0]);
            ::close(ends[1]);
        }
        if (c.closeStdin) ::close(STDIN_FILENO);
        if (c.closeStdout) ::close(STDOUT_FILENO);
        if (c.closeStderr) ::close(STDERR_FILENO);
        return true;
    };
    const EngineRun run = runEngine(
        {dir.path("base.csv"), dir.path("master.csv"), dir.path("out.csv"), kKeys, kItems, "-L"}, options);
    EXPECT_EQ(run.status, c.status);
    if (c.status == 0) {
        EXPECT_EQ(maskTimestamps(run.console), completedRun(5, 4, 5));
    }
    EXPECT_EQ(readFile(dir.path("out.csv")), kLeftJoinOutput);
    // Nothing was written into the inputs through a descriptor they share
    // with the console.
    EXPECT_EQ(readFile(dir.path("base.csv")), kBase);
    EXPECT_EQ(readFile(dir.path("master.csv")), kMaster);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StandardDescriptorTest,
    ::testing::Values(DescriptorCase{"StdoutOnDevFull", false, false, false, true, false, 255},
                      DescriptorCase{"StdoutPipeWithoutReader", false, false, false, false, true, 255},
                      DescriptorCase{"StdoutClosed", false, true, false, false, false, 255},
                      DescriptorCase{"AllThreeClosed", true, true, true, false, false, 255},
                      DescriptorCase{"StdinAndStderrClosed", true, false, true, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The START line is out while the run still waits for its base file: a run
// that is killed then has shown that it started.
TEST(ConsoleLinesTest, StartLineIsOutBeforeTheRunEnds) {
    ScratchDir dir;
    writeFile(dir.path("master.csv"), kMaster);
    std::atomic<pid_t> child{0};
    std::string seenBeforeKill;
    EngineOptions options;
    options.onStart = [&](pid_t pid) { child = pid; };
    // The base is standard input, fed only once START has been seen (the
    // feeder polls the console file the program writes).
    const std::string console = dir.path("console.txt");
    options.inChild = [&] {
        const int fd = ::open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0) return false;
        ::close(fd);
        return true;
    };
    options.input = [&](std::string&) {
        // Polled for two minutes at most: a busy machine only makes it longer.
        for (int i = 0; i < 120000 && seenBeforeKill.empty(); ++i) {
            const std::string text = exists(console) ? readFile(console) : std::string();
            if (text.find("[TABWELD]START:") != std::string::npos) seenBeforeKill = text;
            else ::usleep(1000);
        }
        ::kill(child, SIGKILL);
        return false;
    };
    const EngineRun run =
        runEngine({"/dev/stdin", dir.path("master.csv"), dir.path("out.csv"), kKeys, kItems}, options);
    EXPECT_EQ(run.status, -SIGKILL);
    EXPECT_EQ(maskTimestamps(seenBeforeKill), kStartLine);
}

// Runs the engine with standard output on a pseudo-terminal in raw mode
// (no CR added), with the given environment entries set.
EngineRun runOnTerminal(const std::vector<std::string>& args, const std::vector<std::pair<const char*, const char*>>& env) {
    int master = -1;
    int slave = -1;
    EngineRun run;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        run.status = kSetupFailed;
        return run;
    }
    termios raw {};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    std::vector<std::string> argvText = {enginePath()};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(master);
        ::dup2(slave, STDOUT_FILENO);
        ::close(slave);
        ::unsetenv("TABWELD_CONSOLE_ENCODING");
        for (const auto& [name, value] : env) {
            if (value != nullptr) ::setenv(name, value, 1);
            else ::unsetenv(name);
        }
        ::execv(argv[0], argv.data());
        ::_exit(kExecFailed);
    }
    ::close(slave);
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // EIO once the program has closed the terminal
        run.console.append(buffer, static_cast<size_t>(n));
    }
    ::close(master);
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -WTERMSIG(wstatus);
    return run;
}

const std::string kUtf8Usage = "TABWELD  ベースファイル  マスタファイル  出力ファイル  結合項目  出力項目  -L\n";

struct TerminalCase {
    const char* name;
    // LC_ALL, LC_CTYPE and LANG; null: unset
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    const char* variable;  // TABWELD_CONSOLE_ENCODING, or null
    bool utf8;
};

void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.name; }

class TerminalEncodingTest : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalEncodingTest, UsageInTheTerminalsEncoding) {
    const TerminalCase& c = GetParam();
    std::vector<std::pair<const char*, const char*>> env = {
        {"LC_ALL", c.lcAll}, {"LC_CTYPE", c.lcCtype}, {"LANG", c.lang}};
    if (c.variable != nullptr) env.emplace_back("TABWELD_CONSOLE_ENCODING", c.variable);
    const EngineRun run = runOnTerminal({}, env);
    EXPECT_EQ(run.status, 255);
    const std::string firstLine = c.utf8 ? kUtf8Usage : cp932(kUtf8Usage);
    EXPECT_EQ(run.console.substr(0, firstLine.size()), firstLine);
}

INSTANTIATE_TEST_SUITE_P(Cases, TerminalEncodingTest,
                         ::testing::Values(
                             TerminalCase{"Utf8Locale", "C.UTF-8", nullptr, nullptr, nullptr, true},
                             TerminalCase{"CLocale", "C", nullptr, nullptr, nullptr, false},
                             TerminalCase{"Utf8LocaleVariableCp932", "C.UTF-8", nullptr, nullptr, "CP932", false},
                             TerminalCase{"CLocaleVariableUtf8", "C", nullptr, nullptr, "UTF-8", true},
                             // The name decides, whether or not that locale is installed.
                             TerminalCase{"Utf8LangNotInstalled", nullptr, nullptr, "xx_XX.UTF-8", nullptr, true},
                             TerminalCase{"Utf8LowerCase", nullptr, nullptr, "ja_JP.utf8", nullptr, true},
                             TerminalCase{"ShiftJisLang", nullptr, nullptr, "ja_JP.SJIS", nullptr, false},
                             TerminalCase{"CtypeBeforeLang", nullptr, "C", "ja_JP.UTF-8", nullptr, false},
                             TerminalCase{"AllBeforeCtype", "ja_JP.UTF-8", "C", nullptr, nullptr, true},
                             TerminalCase{"EmptyAllPassesOn", "", nullptr, "ja_JP.UTF-8", nullptr, true},
                             TerminalCase{"NoLocaleSet", nullptr, nullptr, nullptr, nullptr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// On a UTF-8 terminal the whole run reads in UTF-8: counts and messages.
TEST(TerminalEncodingTest, CountsAndMessagesInUtf8) {
    ScratchDir dir;
    writeFile(dir.path("base.csv"), kBase);
    writeFile(dir.path("master.csv"), kMaster);
    const EngineRun done = runOnTerminal(
        {dir.path("base.csv"), dir.path("master.csv"), dir.path("out.csv"), kKeys, kItems}, {{"LC_ALL", "C.UTF-8"}});
    EXPECT_EQ(done.status, 0);
    EXPECT_EQ(maskTimestamps(done.console), kStartLine + "入力件数  ：[00000005]\nマスタ件数：[00000004]\n" +
                                                "出力件数  ：[00000004]\n" + kEndLine);
    const EngineRun failed = runOnTerminal(
        {dir.path("missing.csv"), dir.path("master.csv"), dir.path("out.csv"), kKeys, kItems}, {{"LC_ALL", "C.UTF-8"}});
    EXPECT_EQ(failed.status, 255);
    EXPECT_EQ(failed.console, "ベースファイルのオープンに失敗しました。");
}

// Through a pipe the text stays code page 932 under a UTF-8 locale, unless
// the variable asks for UTF-8.
TEST(PipeEncodingTest, Cp932UnlessTheVariableAsksForUtf8) {
    for (const bool askUtf8 : {false, true}) {
        EngineOptions options;
        options.inChild = [askUtf8] {
            ::setenv("LC_ALL", "C.UTF-8", 1);
            if (askUtf8) ::setenv("TABWELD_CONSOLE_ENCODING", "UTF-8", 1);
            else ::unsetenv("TABWELD_CONSOLE_ENCODING");
            return true;
        };
        const EngineRun run = runEngine({}, options);
        EXPECT_EQ(run.status, 255);
        const std::string firstLine = askUtf8 ? kUtf8Usage : cp932(kUtf8Usage);
        EXPECT_EQ(run.console.substr(0, firstLine.size()), firstLine) << "UTF-8 asked: " << askUtf8;
    }
}

}  // namespace
}  // namespace tabweld::testing
