// The engine's report channel end to end: the report a completed run writes
// to the descriptor named by TABWELD_REPORT_FD (counts, examples, near
// misses, master keys), that console text, output file and exit status stay
// the same with it and without, that a failed run writes nothing, and that
// a channel that is broken or not usable changes nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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

constexpr char kVariable[] = "TABWELD_REPORT_FD";

using RunResult = ChannelRunResult;

// Full-width Ａ and １ in code page 932, and the full-width space.
#define SJ_A "\x82\x60"
#define SJ_1 "\x82\x50"
#define SJ_SPACE "\x81\x40"

// A base whose keys miss the master's in every way the report names; the
// master has a duplicate and a key near none.
const std::string kNearBase =
    "code,name\r\n"
    "\"A01\",quoted\r\n"
    SJ_A SJ_1 ",wide\r\n"
    "B02" SJ_SPACE ",padded\r\n"
    "00123,zeros\r\n"
    "c04,lower\r\n"
    "\"A01\",quoted again\r\n"
    "Z99,nowhere\r\n"
    "D05,found\r\n";
const std::string kNearMaster =
    "code,price\r\n"
    "A01,1\r\n"
    "A1,2\r\n"
    "B02,3\r\n"
    "123,4\r\n"
    "C04,5\r\n"
    "D05,6\r\n"
    "D05,7\r\n";

// Keys of two columns, the master's fields quoted and padded.
const std::string kPairBase = "k1,k2,v\r\nA,01,x\r\nB,7,y\r\nC,9,z\r\n";
const std::string kPairMaster = "k1,k2,w\r\n\"A\",\"01\",1\r\nB,007,2\r\nB,007,3\r\nX,1,4\r\n";

// A base of `records` records, each with a key of its own no master has.
std::string unmatchedBase(int records) {
    std::string text;
    char line[32];
    for (int i = 0; i < records; ++i) {
        std::snprintf(line, sizeof line, "N%04d,x\r\n", i);
        text += line;
    }
    return text;
}

class ReportChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(dir_.path("BASE.CSV"), kBase);
        writeFile(dir_.path("MAST.CSV"), kMaster);
        writeFile(dir_.path("NEARBASE.CSV"), kNearBase);
        writeFile(dir_.path("NEARMAST.CSV"), kNearMaster);
        writeFile(dir_.path("PAIRBASE.CSV"), kPairBase);
        writeFile(dir_.path("PAIRMAST.CSV"), kPairMaster);
        writeFile(dir_.path("NOTCSV.CSV"), "a,b\r\nc,d");
        writeFile(dir_.path("BIGBASE.CSV"), manyBaseRecords(40000));
    }

    std::vector<std::string> argsFor(const std::vector<std::string>& names) const {
        std::vector<std::string> args;
        for (const std::string& n : names) args.push_back(n.ends_with(".CSV") ? dir_.path(n) : n);
        return args;
    }

    // Runs with the variable set to `value` in the child (none: unset).
    RunResult runWith(const std::vector<std::string>& names, std::optional<std::string> value,
                      EngineOptions options = {}) {
        return runWithVariable(argsFor(names), dir_.path("OUT.CSV"), kVariable, value, options);
    }

    // Runs with a report pipe read to its end; the report in *report.
    RunResult runWithReport(const std::vector<std::string>& names, std::string* report) {
        return runWithChannelPipe(argsFor(names), dir_.path("OUT.CSV"), kVariable, report);
    }

    ScratchDir dir_;
};

// Runs of known files and the whole report each writes.
struct ReportCase {
    const char* name;
    std::vector<std::string> args;
    std::string report;
};

void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class ReportChannelTextTest : public ReportChannelTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportChannelTextTest, CompletedRunWritesItsReport) {
    const ReportCase& c = GetParam();
    std::string report;
    const RunResult r = runWithReport(c.args, &report);
    EXPECT_EQ(r.status, 0) << r.console;
    EXPECT_EQ(report, c.report);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ReportChannelTextTest,
    ::testing::Values(
        // The sample: the header and three records match, C09 does not, A01
        // is twice in the master.
        ReportCase{"Sample",
                   {"BASE.CSV", "MAST.CSV", "OUT.CSV", kKeys, kItems},
                   "matched 4\nunmatched 1\nduplicates 1\nduplicate \"A01\"\nunmatched \"C09\"\n"
                   "master \"code\"\nmaster \"A01\"\nmaster \"B02\"\n"},
        // Counts are of records, the same in a left join; examples are
        // distinct keys in base order; Z99 is near nothing.
        ReportCase{"NearMisses",
                   {"NEARBASE.CSV", "NEARMAST.CSV", "OUT.CSV", "(1)(1)", "[B2,M2]", "-L"},
                   "matched 2\nunmatched 7\nduplicates 1\nduplicate \"D05\"\n"
                   "unmatched \"%22A01%22\"\nunmatched \"%82`%82P\"\nunmatched \"B02%81@\"\n"
                   "unmatched \"00123\"\nunmatched \"c04\"\nunmatched \"Z99\"\n"
                   "near quotes \"%22A01%22\" \"A01\"\nnear width \"%82`%82P\" \"A1\"\n"
                   "near spaces \"B02%81@\" \"B02\"\nnear zeros \"00123\" \"123\"\n"
                   "near case \"c04\" \"C04\"\n"
                   "master \"code\"\nmaster \"A01\"\nmaster \"A1\"\nmaster \"B02\"\nmaster \"123\"\n"},
        // Keys of two columns: field by field, the master's split to fit.
        ReportCase{"TwoColumnKeys",
                   {"PAIRBASE.CSV", "PAIRMAST.CSV", "OUT.CSV", "(1,2)(1,2)", "[B3,M3]"},
                   "matched 1\nunmatched 3\nduplicates 1\nduplicate \"B\",\"007\"\n"
                   "unmatched \"A\",\"01\"\nunmatched \"B\",\"7\"\nunmatched \"C\",\"9\"\n"
                   "near quotes \"A\",\"01\" \"%22A%22\",\"%2201%22\"\nnear zeros \"B\",\"7\" \"B\",\"007\"\n"
                   "master \"k1\",\"k2\"\nmaster \"%22A%22\",\"%2201%22\"\nmaster \"B\",\"007\"\n"
                   "master \"X\",\"1\"\n"},
        // A base of many records: the counts are of all, the examples distinct.
        ReportCase{"LargeBase",
                   {"BIGBASE.CSV", "MAST.CSV", "OUT.CSV", "(1)(2)", "[B1,M3]"},
                   "matched 26667\nunmatched 13333\nduplicates 1\nduplicate \"A01\"\nunmatched \"C09\"\n"
                   "master \"code\"\nmaster \"A01\"\nmaster \"B02\"\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportChannelTest, NoUnmatchedRecordNoExamplesOfThem) {
    writeFile(dir_.path("SAME.CSV"), "A,1\r\nB,2\r\n");
    std::string report;
    const RunResult r = runWithReport({"SAME.CSV", "SAME.CSV.CSV", "OUT.CSV", "(1)(1)", "[B1]"}, &report);
    EXPECT_EQ(r.status, 255);  // the master is missing: no report
    EXPECT_EQ(report, "");
    writeFile(dir_.path("SAME2.CSV"), "A,1\r\nB,2\r\n");
    const RunResult ok = runWithReport({"SAME.CSV", "SAME2.CSV", "OUT.CSV", "(1)(1)", "[B1]"}, &report);
    EXPECT_EQ(ok.status, 0) << ok.console;
    EXPECT_EQ(report, "matched 2\nunmatched 0\nduplicates 0\n");
}

TEST_F(ReportChannelTest, ExamplesStopAtTwentyAndNearMissesAtTwenty) {
    // 1500 unmatched keys, each near a quoted master key.
    writeFile(dir_.path("MANY.CSV"), unmatchedBase(1500));
    std::string master;
    for (int i = 0; i < 1500; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "\"N%04d\",m\r\n", i);
        master += line;
    }
    writeFile(dir_.path("QUOTED.CSV"), master);
    std::string report;
    const RunResult r = runWithReport({"MANY.CSV", "QUOTED.CSV", "OUT.CSV", "(1)(1)", "[B1]"}, &report);
    EXPECT_EQ(r.status, 0) << r.console;
    const std::vector<std::string> lines = linesOf(report);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "matched 0");
    EXPECT_EQ(lines[1], "unmatched 1500");
    std::vector<std::string> unmatched, near, masters;
    for (const std::string& line : lines) {
        if (line.starts_with("unmatched \"")) unmatched.push_back(line);
        if (line.starts_with("near ")) near.push_back(line);
        if (line.starts_with("master ")) masters.push_back(line);
    }
    ASSERT_EQ(unmatched.size(), 20u);
    EXPECT_EQ(unmatched.front(), "unmatched \"N0000\"");
    EXPECT_EQ(unmatched.back(), "unmatched \"N0019\"");
    ASSERT_EQ(near.size(), 20u);
    EXPECT_EQ(near.back(), "near quotes \"N0019\" \"%22N0019%22\"");
    EXPECT_EQ(masters.size(), 5u);
}

TEST_F(ReportChannelTest, FailedRunWritesNothing) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"BASE.CSV", "MAST.CSV"},                            // usage text
          std::vector<std::string>{"BASE.CSV", "NOTCSV.CSV", "OUT.CSV", kKeys, kItems},  // master not CSV
          std::vector<std::string>{"NOTCSV.CSV", "MAST.CSV", "OUT.CSV", kKeys, kItems},  // base not CSV
          std::vector<std::string>{"NONE.CSV", "MAST.CSV", "OUT.CSV", kKeys, kItems}}) {
        std::string report;
        const RunResult r = runWithReport(args, &report);
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(report, "") << args[0];
    }
}

class ReportChannelSameRunTest : public ReportChannelTest, public ::testing::WithParamInterface<SameRunCase> {};

TEST_P(ReportChannelSameRunTest, ConsoleOutputAndStatusUnchanged) {
    const SameRunCase& c = GetParam();
    const RunResult without = runWith(c.args, std::nullopt);
    std::string report;
    const RunResult with = runWithReport(c.args, &report);
    EXPECT_EQ(with, without);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ReportChannelSameRunTest,
    ::testing::Values(SameRunCase{"InnerJoin", {"BASE.CSV", "MAST.CSV", "OUT.CSV", kKeys, kItems}},
                      SameRunCase{"LeftJoin", {"BASE.CSV", "MAST.CSV", "OUT.CSV", kKeys, kItems, "-L"}},
                      SameRunCase{"NearMisses", {"NEARBASE.CSV", "NEARMAST.CSV", "OUT.CSV", "(1)(1)", "[B2,M2]"}},
                      SameRunCase{"TwoColumnKeys", {"PAIRBASE.CSV", "PAIRMAST.CSV", "OUT.CSV", "(1,2)(1,2)",
                                                    "[B3,M3]", "-l"}},
                      SameRunCase{"LargeJoin", {"BIGBASE.CSV", "MAST.CSV", "OUT.CSV", "(1)(2)", "[B1,M3,B2]", "-L"}},
                      SameRunCase{"MasterNotCsv", {"BASE.CSV", "NOTCSV.CSV", "OUT.CSV", kKeys, kItems}},
                      SameRunCase{"Usage", {"BASE.CSV", "MAST.CSV", "OUT.CSV", kKeys}}),
    sameRunName);

// Values of the variable that name no usable channel, and a reader gone
// before the run: the run is the one without a channel. "5" is the
// descriptor the output file gets: the report must never land in it.
TEST_F(ReportChannelTest, UnusableChannelsChangeNothing) {
    const std::vector<std::string> args = {"NEARBASE.CSV", "NEARMAST.CSV", "OUT.CSV", "(1)(1)", "[B2,M2]"};
    const RunResult without = runWith(args, std::nullopt);
    ASSERT_EQ(without.status, 0);
    for (const char* value : {"", "garbage", "-1", "0", "1", "2", "3", "4", "5", "57", "99999999999999999999999"}) {
        EXPECT_EQ(runWith(args, value), without) << kVariable << "=\"" << value << "\"";
    }
    ChannelPipe gone;
    gone.closeReadEnd();
    EngineOptions options;
    options.inChild = [&gone] { return gone.handOver(kVariable); };
    EXPECT_EQ(runWith(args, "9", options), without);
}

}  // namespace
}  // namespace tabweld::testing
