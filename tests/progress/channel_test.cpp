// The engine's progress channel end to end: the lines a run writes to the
// descriptor named by TABWELD_PROGRESS_FD, that console text, output file
// and exit status stay the same with and without it, and that a channel that
// is broken, not open, not a number, full or one of the run's own files
// changes nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "channel_pipe.h"
#include "channel_run.h"
#include "console_text.h"
#include "engine_process.h"
#include "sample_files.h"
#include "scratch_dir.h"

namespace tabweld::testing {
namespace {

using RunResult = ChannelRunResult;

// A base and a master spanning several of the passes' blocks (256 KiB for
// the master, 512 KiB for the base), so that a run reads each in many reads.
std::string bigMaster() {
    std::string text = "id,code,price\r\n";
    for (int i = 0; i < 40000; ++i) {
        // A01 and B02 are keys of the base's records (manyBaseRecords).
        char line[64];
        if (i < 2) {
            std::snprintf(line, sizeof line, "%d,%s,price%d\r\n", i, i == 0 ? "A01" : "B02", i);
        } else {
            std::snprintf(line, sizeof line, "%d,K%d,price%d\r\n", i, i, i);
        }
        text += line;
    }
    return text;
}

class ProgressChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(dir_.path("BASE.CSV"), kBase);
        writeFile(dir_.path("MAST.CSV"), kMaster);
        writeFile(dir_.path("NOTCSV.CSV"), "a,b\r\nc,d");
        writeFile(dir_.path("EMPTY.CSV"), "");
        writeFile(dir_.path("BIGBASE.CSV"), manyBaseRecords(40000));
        writeFile(dir_.path("BIGMAST.CSV"), bigMaster());
    }

    std::vector<std::string> argsFor(const std::vector<std::string>& names) const {
        std::vector<std::string> args;
        for (const std::string& n : names) args.push_back(n.ends_with(".CSV") ? dir_.path(n) : n);
        return args;
    }

    // Runs with the variable set to `value` in the child (none: unset), the
    // child's setup step in `options` run first.
    RunResult runWith(const std::vector<std::string>& names, std::optional<std::string> value,
                      EngineOptions options = {}) {
        return runWithVariable(argsFor(names), dir_.path("OUT.CSV"), "TABWELD_PROGRESS_FD", value, options);
    }

    // Runs with a channel pipe read to its end; the channel's text in *channelText.
    RunResult runWithChannel(const std::vector<std::string>& names, std::string* channelText,
                             EngineOptions options = {}) {
        return runWithChannelPipe(argsFor(names), dir_.path("OUT.CSV"), "TABWELD_PROGRESS_FD", channelText, options);
    }

    ScratchDir dir_;
};

// The channel's lines: every line parses; master lines first, then join
// lines; each phase starts at 0, rises with every line, ends at the input's
// size, and names that size throughout (or "-" for a pipe).
void expectPhases(const std::string& text, const std::vector<std::pair<std::string, std::optional<size_t>>>& phases) {
    ASSERT_FALSE(text.empty());
    ASSERT_EQ(text.back(), '\n');
    std::vector<ProgressLineFields> lines;
    for (const std::string& line : linesOf(text)) {
        const std::optional<ProgressLineFields> fields = parseProgressLine(line);
        ASSERT_TRUE(fields.has_value()) << "not a progress line: \"" << line << "\"";
        lines.push_back(*fields);
    }
    size_t at = 0;
    for (const auto& [phase, size] : phases) {
        ASSERT_LT(at, lines.size()) << "no " << phase << " lines";
        ASSERT_EQ(lines[at].phase, phase);
        EXPECT_EQ(lines[at].done, 0u) << phase;
        const size_t first = at;
        unsigned long long last = 0;
        for (; at < lines.size() && lines[at].phase == phase; ++at) {
            if (at > first) {
                EXPECT_GT(lines[at].done, last) << phase;
            }
            last = lines[at].done;
            if (size) {
                EXPECT_EQ(lines[at].expected, std::optional<unsigned long long>(*size)) << phase;
            } else {
                EXPECT_EQ(lines[at].expected, std::nullopt) << phase;
            }
        }
        EXPECT_EQ(at == 0 ? 0 : lines[at - 1].done, size ? *size : last) << phase;
    }
    EXPECT_EQ(at, lines.size()) << "lines after the last phase";
}

TEST_F(ProgressChannelTest, LinesFollowThePhasesOfARun) {
    std::string text;
    const RunResult r = runWithChannel({"BIGBASE.CSV", "BIGMAST.CSV", "OUT.CSV", "(1)(2)", "[B1,M3]"}, &text);
    EXPECT_EQ(r.status, 0) << r.console;
    expectPhases(text, {{"master", readFile(dir_.path("BIGMAST.CSV")).size()},
                        {"join", readFile(dir_.path("BIGBASE.CSV")).size()}});
}

TEST_F(ProgressChannelTest, PipeInputHasNoExpectedSize) {
    const std::string base = manyBaseRecords(20000);
    EngineOptions options;
    options.input = [&base, sent = false](std::string& chunk) mutable {
        if (sent) return false;
        chunk = base;
        sent = true;
        return true;
    };
    std::string text;
    const RunResult r = runWithChannel({"/dev/stdin", "MAST.CSV", "OUT.CSV", kKeys, kItems}, &text, options);
    EXPECT_EQ(r.status, 0) << r.console;
    ASSERT_NO_FATAL_FAILURE(expectPhases(text, {{"master", kMaster.size()}, {"join", std::nullopt}}));
    // The join's last line has every byte the pipe gave.
    const std::vector<std::string> lines = linesOf(text);
    EXPECT_EQ(lines.back(), "join " + std::to_string(base.size()) + " -");
}

TEST_F(ProgressChannelTest, FailedRunEndsItsPhaseWhereItStopped) {
    std::string text;
    const RunResult r = runWithChannel({"BASE.CSV", "NOTCSV.CSV", "OUT.CSV", kKeys, kItems}, &text);
    EXPECT_EQ(r.status, 255);
    const std::vector<std::string> lines = linesOf(text);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "master 0 8");
    EXPECT_EQ(lines.back(), "master 8 8");  // no join phase after the failure
}

TEST_F(ProgressChannelTest, EmptyInputsPhaseIsOneLine) {
    std::string text;
    const RunResult r = runWithChannel({"EMPTY.CSV", "MAST.CSV", "OUT.CSV", kKeys, kItems}, &text);
    EXPECT_EQ(r.status, 0) << r.console;
    const std::string masterSize = std::to_string(kMaster.size());
    EXPECT_EQ(text, "master 0 " + masterSize + "\nmaster " + masterSize + " " + masterSize + "\njoin 0 0\n");
}

TEST_F(ProgressChannelTest, NothingWithoutAPhase) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"BASE.CSV", "MAST.CSV"},                               // usage text
          std::vector<std::string>{"BASE.CSV", "MAST.CSV", "OUT.CSV", "(1)", kItems},      // join keys wrong
          std::vector<std::string>{"NONE.CSV", "MAST.CSV", "OUT.CSV", kKeys, kItems}}) {  // base missing
        std::string text;
        const RunResult r = runWithChannel(args, &text);
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(text, "") << args[0];
    }
}

class ProgressChannelSameRunTest : public ProgressChannelTest, public ::testing::WithParamInterface<SameRunCase> {};

TEST_P(ProgressChannelSameRunTest, ConsoleOutputAndStatusUnchanged) {
    const SameRunCase& c = GetParam();
    const RunResult without = runWith(c.args, std::nullopt);
    std::string text;
    const RunResult with = runWithChannel(c.args, &text);
    EXPECT_EQ(with, without);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ProgressChannelSameRunTest,
    ::testing::Values(SameRunCase{"InnerJoin", {"BASE.CSV", "MAST.CSV", "OUT.CSV", kKeys, kItems}},
                      SameRunCase{"LeftJoin", {"BASE.CSV", "MAST.CSV", "OUT.CSV", kKeys, kItems, "-L"}},
                      SameRunCase{"LargeJoin", {"BIGBASE.CSV", "BIGMAST.CSV", "OUT.CSV", "(1)(2)", "[B1,M3,B2]"}},
                      SameRunCase{"MasterNotCsv", {"BASE.CSV", "NOTCSV.CSV", "OUT.CSV", kKeys, kItems}},
                      SameRunCase{"BaseNotCsv", {"NOTCSV.CSV", "MAST.CSV", "OUT.CSV", kKeys, kItems}},
                      SameRunCase{"OutputItemsWrong", {"BASE.CSV", "MAST.CSV", "OUT.CSV", kKeys, "[X1]"}},
                      SameRunCase{"Usage", {"BASE.CSV", "MAST.CSV", "OUT.CSV", kKeys}}),
    sameRunName);

// Values of the variable that name no usable channel: the run is the one
// without it. "5" is the descriptor the output file gets (none of the
// child's is open there at start): lines must never land in the output.
TEST_F(ProgressChannelTest, UnusableValuesChangeNothing) {
    const std::vector<std::string> args = {"BIGBASE.CSV", "BIGMAST.CSV", "OUT.CSV", "(1)(2)", "[B1,M3]"};
    const RunResult without = runWith(args, std::nullopt);
    ASSERT_EQ(without.status, 0);
    for (const char* value : {"", "garbage", "-1", "9x", " 9", "0", "1", "2", "3", "4", "5", "57",
                              "4294967305", "99999999999999999999999"}) {
        EXPECT_EQ(runWith(args, value), without) << "TABWELD_PROGRESS_FD=\"" << value << "\"";
    }
}

TEST_F(ProgressChannelTest, ReadOnlyDescriptorIsNoChannel) {
    const std::vector<std::string> args = {"BASE.CSV", "MAST.CSV", "OUT.CSV", kKeys, kItems};
    const RunResult without = runWith(args, std::nullopt);
    ChannelPipe channel;
    EngineOptions options;
    // The pipe's read end, which cannot be written, as the channel.
    options.inChild = [&channel] { return placeAt(channel.readEnd(), kChannelFd); };
    EXPECT_EQ(runWith(args, "9", options), without);
}

TEST_F(ProgressChannelTest, ReaderGoneBeforeTheRunChangesNothing) {
    const std::vector<std::string> args = {"BIGBASE.CSV", "BIGMAST.CSV", "OUT.CSV", "(1)(2)", "[B1,M3]"};
    const RunResult without = runWith(args, std::nullopt);
    ChannelPipe channel;
    channel.closeReadEnd();
    EngineOptions options;
    options.inChild = [&channel] { return channel.handOver(); };
    EXPECT_EQ(runWith(args, "9", options), without);
}

// A pipe that is full from the start, whose reader never reads: the run
// goes on and ends as without the channel (the lines that do not fit are
// dropped, none is waited for).
TEST_F(ProgressChannelTest, FullPipeNobodyReadsDoesNotHoldTheRun) {
    const std::vector<std::string> args = {"BIGBASE.CSV", "BIGMAST.CSV", "OUT.CSV", "(1)(2)", "[B1,M3]"};
    const RunResult without = runWith(args, std::nullopt);
    ChannelPipe channel;
    ::fcntl(channel.writeEnd(), F_SETPIPE_SZ, 4096);  // quicker to fill; a larger one works the same
    const int flags = ::fcntl(channel.writeEnd(), F_GETFL);
    ASSERT_EQ(::fcntl(channel.writeEnd(), F_SETFL, flags | O_NONBLOCK), 0);
    const std::string filler(256, 'x');
    while (::write(channel.writeEnd(), filler.data(), filler.size()) > 0) {
    }
    ASSERT_EQ(errno, EAGAIN);
    // Blocking again, as a pipe handed to a program normally is.
    ASSERT_EQ(::fcntl(channel.writeEnd(), F_SETFL, flags), 0);
    EngineOptions options;
    options.inChild = [&channel] { return channel.handOver(); };
    EXPECT_EQ(runWith(args, "9", options), without);
}

// A channel that is a file of the run (an input, the output) or its
// standard output or error: no line is written anywhere, and the run is the
// one without the channel. Standard error goes to a file of the test's in
// both runs, so that a line written there would show.
struct RunFileChannelCase {
    const char* name;
    const char* path;  // opened anew as the channel: a scratch file, or an absolute path ...
    int flags;         // ... with these flags
    int copyOf;        // or, without a path, a copy (dup) of this standard stream
    bool silenced;     // false: a file of its own, which gets the lines
};

void PrintTo(const RunFileChannelCase& c, std::ostream* os) { *os << c.name; }

class ProgressChannelRunFileTest : public ProgressChannelTest,
                                   public ::testing::WithParamInterface<RunFileChannelCase> {};

TEST_P(ProgressChannelRunFileTest, NoLineAndTheSameRun) {
    const RunFileChannelCase& c = GetParam();
    const std::vector<std::string> args = {"BIGBASE.CSV", "BIGMAST.CSV", "OUT.CSV", "(1)(2)", "[B1,M3]"};
    const std::string base = readFile(dir_.path("BIGBASE.CSV"));
    const std::string master = readFile(dir_.path("BIGMAST.CSV"));
    const std::string errorPath = dir_.path("ERR.TXT");
    const std::string channelPath = c.path == nullptr ? std::string()
                                    : c.path[0] == '/' ? std::string(c.path)
                                                       : dir_.path(c.path);
    auto errorToFile = [&errorPath] {
        const int fd = ::open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        return placeAt(fd, STDERR_FILENO);
    };
    EngineOptions plain;
    plain.inChild = errorToFile;
    const RunResult without = runWith(args, std::nullopt, plain);
    ASSERT_EQ(without.status, 0) << without.console;
    ASSERT_TRUE(without.output.has_value());

    EngineOptions options;
    options.inChild = [&errorToFile, &channelPath, &c] {
        if (!errorToFile()) return false;
        const int fd = c.path != nullptr ? ::open(channelPath.c_str(), c.flags | O_CLOEXEC, 0644) : c.copyOf;
        return placeAt(fd, kChannelFd);
    };
    EXPECT_EQ(runWith(args, std::to_string(kChannelFd), options), without);
    EXPECT_TRUE(readFile(dir_.path("BIGBASE.CSV")) == base) << "the base changed";
    EXPECT_TRUE(readFile(dir_.path("BIGMAST.CSV")) == master) << "the master changed";
    EXPECT_EQ(readFile(errorPath), "");
    if (!c.silenced) {
        expectPhases(readFile(channelPath), {{"master", master.size()}, {"join", base.size()}});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Channels, ProgressChannelRunFileTest,
    ::testing::Values(RunFileChannelCase{"ReadWriteOnTheBase", "BIGBASE.CSV", O_RDWR, -1, true},
                      RunFileChannelCase{"AppendingToTheBase", "BIGBASE.CSV", O_WRONLY | O_APPEND, -1, true},
                      RunFileChannelCase{"ReadWriteOnTheMaster", "BIGMAST.CSV", O_RDWR, -1, true},
                      RunFileChannelCase{"TheOutput", "OUT.CSV", O_WRONLY | O_CREAT | O_TRUNC, -1, true},
                      RunFileChannelCase{"CopyOfStandardOutput", nullptr, 0, STDOUT_FILENO, true},
                      RunFileChannelCase{"CopyOfStandardError", nullptr, 0, STDERR_FILENO, true},
                      // Opened anew: another open file of the same pipe.
                      RunFileChannelCase{"SamePipeAsStandardOutput", "/proc/self/fd/1", O_WRONLY, -1, true},
                      RunFileChannelCase{"AFileOfItsOwn", "PROGRESS.TXT", O_WRONLY | O_CREAT | O_TRUNC, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tabweld::testing
