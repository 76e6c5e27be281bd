// The engine's report of the join as the dialog collects it: the lines of
// its channel, in whatever pieces they come, into counts, examples, near
// misses and master keys; a line that does not read as a report line is
// passed over without harm to the lines around it; no more examples are
// kept than the engine writes.
#include "join_report.h"
#include "case_name.h"
#include "report_wire.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tabweld::gui {
namespace {

using report_wire::countLine;
using report_wire::exampleLine;
using report_wire::nearLine;

constexpr auto kMatched = report_wire::kMatchedWord;
constexpr auto kUnmatched = report_wire::kUnmatchedWord;
constexpr auto kDuplicates = report_wire::kDuplicatesWord;
constexpr auto kDuplicate = report_wire::kDuplicateWord;
constexpr auto kMaster = report_wire::kMasterWord;

// A report with its counts.
JoinReport counted(std::uint64_t matched, std::uint64_t unmatched) {
    JoinReport report;
    report.matched = matched;
    report.unmatched = unmatched;
    return report;
}

JoinReport readWhole(const std::string& bytes) {
    JoinReportReader reader;
    reader.take(bytes);
    return reader.report();
}

struct ReadCase {
    const char* name;
    std::string bytes;
    JoinReport report;
};

class JoinReportReadTest : public ::testing::TestWithParam<ReadCase> {};

// Whole, a byte at a time and in pieces of seven bytes, the same report.
TEST_P(JoinReportReadTest, CollectsTheLinesWhateverThePieces) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(readWhole(c.bytes), c.report);
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}}) {
        JoinReportReader reader;
        for (std::size_t at = 0; at < c.bytes.size(); at += piece)
            reader.take(std::string_view(c.bytes).substr(at, piece));
        EXPECT_EQ(reader.report(), c.report) << "pieces of " << piece;
    }
}

JoinReport everyKind() {
    JoinReport report = counted(7, 3);
    report.duplicates = 2;
    report.duplicateKeys = {{"M1"}};
    report.unmatchedKeys = {{"code"}, {"A 1", "x,y"}};
    report.nearMisses = {{NearKind::Quotes, {"\"A01\""}, {"A01"}}, {NearKind::Width, {"\x82\x60"}, {"A"}}};
    report.masterKeys = {{"id"}, {"M1"}};
    return report;
}

std::string everyKindLines() {
    return countLine(kMatched, 7) + countLine(kUnmatched, 3) + countLine(kDuplicates, 2) +
           exampleLine(kDuplicate, {"M1"}) + exampleLine(kUnmatched, {"code"}) +
           exampleLine(kUnmatched, {"A 1", "x,y"}) + nearLine(report_wire::NearKind::kQuotes, {"\"A01\""}, {"A01"}) +
           nearLine(report_wire::NearKind::kWidth, {"\x82\x60"}, {"A"}) + exampleLine(kMaster, {"id"}) +
           exampleLine(kMaster, {"M1"});
}

// Every line again with CR LF for its end.
std::string withCarriageReturns(const std::string& lines) {
    std::string text;
    for (const char c : lines) {
        if (c == '\n') text += '\r';
        text += c;
    }
    return text;
}

// The key "<letter><i>".
ReportKey numbered(char letter, int i) {
    std::string field(1, letter);
    field += std::to_string(i);
    return {field};
}

JoinReport manyExamples() {
    JoinReport report = counted(0, 30);
    for (int i = 0; i < 20; ++i) report.unmatchedKeys.push_back(numbered('U', i));
    for (int i = 0; i < 5; ++i) report.masterKeys.push_back(numbered('M', i));
    return report;
}

std::string manyExampleLines() {
    std::string lines = countLine(kMatched, 0) + countLine(kUnmatched, 30);
    for (int i = 0; i < 25; ++i) lines += exampleLine(kUnmatched, {numbered('U', i)[0]});
    for (int i = 0; i < 7; ++i) lines += exampleLine(kMaster, {numbered('M', i)[0]});
    return lines;
}

JoinReport onlyMatched() {
    JoinReport report;
    report.matched = 5;
    return report;
}

INSTANTIATE_TEST_SUITE_P(
    Reports, JoinReportReadTest,
    ::testing::Values(
        ReadCase{"Nothing", "", JoinReport{}},
        ReadCase{"Counts", countLine(kMatched, 100) + countLine(kUnmatched, 0), counted(100, 0)},
        ReadCase{"EveryKind", everyKindLines(), everyKind()},
        ReadCase{"CarriageReturnLineFeed", withCarriageReturns(everyKindLines()), everyKind()},
        ReadCase{"UnknownAndBrokenLinesPassedOver",
                 "progress 1 2\nmatched x\n" + countLine(kMatched, 7) + "unmatched \"A01\nnear bogus \"a\" \"b\"\n" +
                     countLine(kUnmatched, 3) + "\nmaster A01\n",
                 counted(7, 3)},
        ReadCase{"LastLineWithoutItsFeedWaits", countLine(kMatched, 5) + "unmatched 3", onlyMatched()},
        ReadCase{"OverlongLineDropped",
                 countLine(kMatched, 7) + "unmatched \"" + std::string(report_wire::kLongestLine, 'A') + "\"\n" +
                     countLine(kUnmatched, 30),
                 counted(7, 30)},
        ReadCase{"NoMoreExamplesThanTheEngineWrites", manyExampleLines(), manyExamples()}),
    test::caseName);

TEST(JoinReportTest, CountedOnlyWithBothCounts) {
    EXPECT_FALSE(JoinReport{}.counted());
    EXPECT_FALSE(onlyMatched().counted());
    JoinReport unmatchedOnly;
    unmatchedOnly.unmatched = 1;
    EXPECT_FALSE(unmatchedOnly.counted());
    EXPECT_TRUE(counted(0, 0).counted());
}

}  // namespace
}  // namespace tabweld::gui
