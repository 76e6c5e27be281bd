// The engine's progress lines as the dialog reads them: one line at a time,
// from bytes that come in any pieces; every line that is not exactly a
// progress line passed over without harm to the lines around it.
#include "progress_lines.h"
#include "case_name.h"
#include "progress_wire.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tabweld::gui {
namespace {

using namespace std::string_literals;

ProgressReport master(std::uint64_t done, std::optional<std::uint64_t> expected) {
    return {RunPhase::Master, done, expected};
}
ProgressReport join(std::uint64_t done, std::optional<std::uint64_t> expected) {
    return {RunPhase::Join, done, expected};
}

struct LineCase {
    const char* name;
    std::string line;  // without its line feed
    std::optional<ProgressReport> read;
};

class ProgressLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ProgressLineTest, ReadsALineOrPassesItOver) {
    EXPECT_EQ(parseProgressLine(GetParam().line), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ProgressLineTest,
    ::testing::Values(
        LineCase{"MasterWithSize", "master 0 1234", master(0, 1234)},
        LineCase{"JoinWithSize", "join 500 1000", join(500, 1000)},
        LineCase{"SizeNotKnown", "join 77 -", join(77, std::nullopt)},
        LineCase{"LargestNumbers", "master 18446744073709551615 18446744073709551615",
                 master(18446744073709551615u, 18446744073709551615u)},
        LineCase{"DoneBeyondSizeIsReadAsItStands", "join 2000 1000", join(2000, 1000)},
        LineCase{"CarriageReturnBeforeTheFeed", "master 1 2\r", master(1, 2)},
        LineCase{"LaterFieldsIgnored", "join 1 2 3.5 more", join(1, 2)},
        LineCase{"UnknownPhase", "index 1 2", std::nullopt},
        LineCase{"PhaseInCapitals", "MASTER 1 2", std::nullopt},
        LineCase{"DoneTooLarge", "master 18446744073709551616 -", std::nullopt},
        LineCase{"SizeTooLarge", "master 1 99999999999999999999999", std::nullopt},
        LineCase{"NegativeDone", "master -1 2", std::nullopt},
        LineCase{"SignedDone", "master +1 2", std::nullopt},
        LineCase{"HexadecimalDone", "master 0x10 20", std::nullopt},
        LineCase{"DecimalPoint", "join 1.5 2", std::nullopt},
        LineCase{"MissingSize", "join 1", std::nullopt},
        LineCase{"MissingDone", "join", std::nullopt},
        LineCase{"TwoBlanks", "join  1 2", std::nullopt},
        LineCase{"LeadingBlank", " join 1 2", std::nullopt},
        LineCase{"TrailingBlankLeavesAnEmptyField", "join 1 ", std::nullopt},
        LineCase{"Tab", "join\t1\t2", std::nullopt},
        LineCase{"ZeroByte", std::string("join 1\0 2", 9), std::nullopt},
        LineCase{"Empty", "", std::nullopt},
        LineCase{"Junk", "\x83\x7d\x83\x58\x83\x5e \xff\xfe", std::nullopt}),
    test::caseName);

TEST(ProgressLineReaderTest, TakesLinesFromPiecesOfAnySize) {
    const std::string channel = "master 0 10\nmaster 10 10\njoin 0 -\njoin 4 -\n";
    const std::vector<ProgressReport> all = {master(0, 10), master(10, 10), join(0, std::nullopt),
                                             join(4, std::nullopt)};
    for (std::size_t pieceSize : {1u, 2u, 5u, 11u, 12u, 13u, 100u}) {
        ProgressLineReader reader;
        std::vector<ProgressReport> read;
        for (std::size_t at = 0; at < channel.size(); at += pieceSize) {
            for (const ProgressReport& report : reader.take(std::string_view(channel).substr(at, pieceSize)))
                read.push_back(report);
        }
        EXPECT_EQ(read, all) << "pieces of " << pieceSize;
    }
}

TEST(ProgressLineReaderTest, ALineIsTakenOnlyOnceItsFeedHasCome) {
    ProgressLineReader reader;
    EXPECT_TRUE(reader.take("join 5 10").empty());
    EXPECT_TRUE(reader.take("0").empty());
    EXPECT_EQ(reader.take("\n"), std::vector<ProgressReport>{join(5, 100)});
    // A channel that ends within a line leaves that line unread.
    EXPECT_TRUE(reader.take("join 60 100").empty());
}

TEST(ProgressLineReaderTest, BadLinesAreSkippedAndTheNextOnesRead) {
    ProgressLineReader reader;
    const std::string overlong(ProgressLineReader::longestLine + 1, '7');
    const std::string channel = "garbage\n\n" + std::string("master ") + overlong + " -\n" +
                                "master 1 2\nindex 3 4\n\xff\x00\x01\njoin 5 6 extra\n"s;
    EXPECT_EQ(reader.take(channel), (std::vector<ProgressReport>{master(1, 2), join(5, 6)}));
}

TEST(ProgressLineReaderTest, AnOverlongLineIsDroppedWhateverItsPieces) {
    ProgressLineReader reader;
    // A line that grows too long over many pieces holds no more than the
    // bound, and ends at its feed like any other.
    for (int i = 0; i < 1000; ++i) EXPECT_TRUE(reader.take("master 1 2 ").empty());
    EXPECT_TRUE(reader.take("\n").empty());
    EXPECT_EQ(reader.take("join 1 2\n"), std::vector<ProgressReport>{join(1, 2)});
    // A line of exactly the bound is still a line.
    std::string longest = "join 3 4 ";
    longest.append(ProgressLineReader::longestLine - longest.size(), 'x');
    EXPECT_EQ(reader.take(longest + "\n"), std::vector<ProgressReport>{join(3, 4)});
}

// The engine builds its lines with the same wire format: every line it can
// write is read back as it was meant, the longest ones too.
struct WrittenCase {
    const char* name;
    ProgressPhase phase;
    std::uint64_t done;
    std::optional<std::uint64_t> expected;
    ProgressReport read;
};

TEST(ProgressLineReaderTest, ReadsEveryLineTheEngineWrites) {
    constexpr std::uint64_t most = 18446744073709551615u;
    const WrittenCase cases[] = {
        {"MasterStart", ProgressPhase::kMaster, 0, 4096, master(0, 4096)},
        {"MasterEnd", ProgressPhase::kMaster, 4096, 4096, master(4096, 4096)},
        {"JoinOfAPipe", ProgressPhase::kJoin, 12, std::nullopt, join(12, std::nullopt)},
        {"EmptyInput", ProgressPhase::kJoin, 0, 0, join(0, 0)},
        {"LargestCounts", ProgressPhase::kMaster, most, most, master(most, most)},
        {"LargestCountOfAPipe", ProgressPhase::kJoin, most, std::nullopt, join(most, std::nullopt)},
    };
    ProgressLineReader reader;
    for (const WrittenCase& c : cases) {
        const std::string line = progress_wire::lineFor(c.phase, c.done, c.expected);
        EXPECT_LE(line.size() - 1, ProgressLineReader::longestLine) << c.name;
        EXPECT_EQ(reader.take(line), std::vector<ProgressReport>{c.read}) << c.name;
    }
}

}  // namespace
}  // namespace tabweld::gui
