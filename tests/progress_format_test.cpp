// The progress channel's value and line format, and the terminal progress
// line's text and width.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "messages.h"
#include "progress_channel.h"
#include "progress_line.h"

namespace tabweld {
namespace {

// One text handed to the parser and the number it must give; std::nullopt means the text is
// refused.
struct ValueCase {
    const char* text;
    std::optional<uint64_t> expected;
};

// The whole text has to be decimal digits. Leading zeros are accepted and do not switch to octal,
// so "0017" gives 17, while a sign, a blank on either side or a trailing letter refuses the text
// instead of yielding the digits read so far.
TEST(ProgressChannelTest, ValueIsPlainDecimal) {
    const ValueCase cases[] = {
        {"3", 3},
        {"0017", 17},
        {"18446744073709551615", UINT64_MAX},
        {"18446744073709551616", std::nullopt},  // beyond 64 bits
        {"", std::nullopt},
        {"-3", std::nullopt},
        {"+3", std::nullopt},
        {" 3", std::nullopt},
        {"3 ", std::nullopt},
        {"3x", std::nullopt},
        {"0x10", std::nullopt},
        {"pipe", std::nullopt},
    };
    for (const ValueCase& c : cases) EXPECT_EQ(ProgressChannel::parseValue(c.text), c.expected) << c.text;
    // getenv returns null for a variable that is not set, so a null pointer has to be refused like
    // a malformed text.
    EXPECT_EQ(ProgressChannel::parseValue(nullptr), std::nullopt);
}

TEST(ProgressChannelTest, LineFormat) {
    EXPECT_EQ(ProgressChannel::lineFor(ProgressPhase::kMaster, 0, 4096), "master 0 4096\n");
    // Both counts lie above 4294967295, so a count squeezed through 32 bits would show here.
    EXPECT_EQ(ProgressChannel::lineFor(ProgressPhase::kJoin, 5000000000ULL, 5000000001ULL),
              "join 5000000000 5000000001\n");
    // Without an expected size the third field is a dash, which keeps the line at three fields.
    EXPECT_EQ(ProgressChannel::lineFor(ProgressPhase::kJoin, 12, std::nullopt), "join 12 -\n");
    // A known size of zero stays "0" and is not mistaken for an unknown one.
    EXPECT_EQ(ProgressChannel::lineFor(ProgressPhase::kMaster, 0, 0), "master 0 0\n");
}

struct LineCase {
    const char* name;
    ProgressPhase phase;
    uint64_t done;
    std::optional<uint64_t> expected;
    // Divides the megabytes, of 1,000,000 bytes each, into the rate: 50,000,000 bytes in 2.0
    // seconds give 25.0 MB/s.
    double seconds;
    std::string numbers;  // what follows the phase text
};

// The percentage is cut down, not rounded (999 of 1000 shows 99%), and stops at 100 when more is
// read than was expected. An expected size that is unknown or zero gives megabytes instead, since
// no percentage can be formed, and zero seconds give a rate of 0.0. The numbers are right-aligned,
// so the blanks in the expected texts count.
TEST(ProgressLineTest, TextShowsPercentOrMegabytesAndRate) {
    const LineCase cases[] = {
        {"HalfOfKnownSize", ProgressPhase::kMaster, 50'000'000, 100'000'000, 2.0, "   50%     25.0 MB/s"},
        {"PercentRoundsDown", ProgressPhase::kJoin, 999, 1000, 1.0, "   99%      0.0 MB/s"},
        {"AllRead", ProgressPhase::kJoin, 1000, 1000, 1.0, "  100%      0.0 MB/s"},
        {"MoreThanTheSizeSaid", ProgressPhase::kJoin, 2000, 1000, 1.0, "  100%      0.0 MB/s"},
        {"UnknownSizeShowsMegabytes", ProgressPhase::kJoin, 1'500'000'000, std::nullopt, 3.0,
         "     1500.0 MB    500.0 MB/s"},
        {"EmptyFileHasNoPercent", ProgressPhase::kMaster, 0, 0, 1.0, "        0.0 MB      0.0 MB/s"},
        {"NoTimeYet", ProgressPhase::kMaster, 10, 20, 0.0, "   50%      0.0 MB/s"},
    };
    for (const LineCase& c : cases) {
        // The phase text is taken from the message table in the encoding under test, so the cases
        // spell out only the numbers.
        const Message phase = c.phase == ProgressPhase::kMaster ? Message::kProgressMaster : Message::kProgressJoin;
        for (ConsoleEncoding encoding : {ConsoleEncoding::kCp932, ConsoleEncoding::kUtf8}) {
            EXPECT_EQ(ProgressLine::textFor(c.phase, c.done, c.expected, c.seconds, encoding),
                      std::string(messageFor(phase, encoding)) + c.numbers)
                << c.name;
        }
    }
}

TEST(ProgressLineTest, ColumnsCountFullWidthCharactersTwice) {
    // マスタ読込中 is six full-width characters: twelve columns in either
    // encoding.
    for (ConsoleEncoding encoding : {ConsoleEncoding::kCp932, ConsoleEncoding::kUtf8}) {
        const std::string text = std::string(messageFor(Message::kProgressMaster, encoding)) + "  42%";
        // Twelve columns for the phase text and five for "  42%", though the byte counts differ
        // between the encodings.
        EXPECT_EQ(ProgressLine::columnsOf(text, encoding), 17u);
        const std::string join = std::string(messageFor(Message::kProgressJoin, encoding));
        EXPECT_EQ(ProgressLine::columnsOf(join, encoding), 6u);
    }
    EXPECT_EQ(ProgressLine::columnsOf("12.5 MB/s", ConsoleEncoding::kUtf8), 9u);
}

struct CutCase {
    const char* name;
    std::string text;
    // The most columns the cut text may take; fewer are used when the next character does not fit,
    // and a shorter text is not padded.
    size_t columns;
    std::string kept;
};

// The line is cut at whole characters: a double-width one that would pass
// the limit by one column is left out whole.
TEST(ProgressLineTest, CutKeepsWholeCharactersWithinTheColumns) {
    const std::string utf8Join = "結合中";           // three characters of two columns
    const std::string cp932Join = "\x8c\x8b\x8d\x87\x92\x86";  // the same in CP932
    const std::string halfWidthKatakana = "\xb6\xc0";  // ｶﾀ in CP932: one byte, one column each
    const std::string utf8HalfWidth = "ｶﾀ";              // the same in UTF-8: three bytes, one column each
    const struct {
        ConsoleEncoding encoding;
        CutCase c;
    } cases[] = {
        {ConsoleEncoding::kUtf8, {"Utf8WideFits", utf8Join + "  42%", 8, utf8Join + "  "}},
        {ConsoleEncoding::kUtf8, {"Utf8WideCutBefore", utf8Join + "  42%", 5, "結合"}},
        {ConsoleEncoding::kUtf8, {"Utf8WideExact", utf8Join, 6, utf8Join}},
        {ConsoleEncoding::kUtf8, {"Utf8NoRoom", utf8Join, 1, ""}},
        {ConsoleEncoding::kUtf8, {"Utf8HalfWidthKatakana", utf8HalfWidth + "x", 2, utf8HalfWidth}},
        {ConsoleEncoding::kUtf8, {"Utf8AsciiOnly", "12.5 MB/s", 4, "12.5"}},
        {ConsoleEncoding::kUtf8, {"Utf8Longer", "12.5 MB/s", 40, "12.5 MB/s"}},
        {ConsoleEncoding::kCp932, {"Cp932WideCutBefore", cp932Join + " 1", 3, "\x8c\x8b"}},
        {ConsoleEncoding::kCp932, {"Cp932WideFits", cp932Join + " 1", 7, cp932Join + " "}},
        {ConsoleEncoding::kCp932, {"Cp932TrailByteLooksAscii", "\x83\x5c\x83\x40", 3, "\x83\x5c"}},
        {ConsoleEncoding::kCp932, {"Cp932HalfWidthKatakana", halfWidthKatakana + cp932Join, 3, halfWidthKatakana}},
        {ConsoleEncoding::kCp932, {"Cp932NoRoom", cp932Join, 0, ""}},
    };
    for (const auto& [encoding, c] : cases) {
        // With a limit of 5, the first two characters of 結合中 take four columns and the third would
        // reach six, so 結合 is kept. In CP932 the byte 0x5c after a lead byte belongs to that
        // character, although alone it is an ASCII backslash, so the pair is kept or dropped
        // together.
        EXPECT_EQ(ProgressLine::cutToColumns(c.text, c.columns, encoding), c.kept) << c.name;
        // Ties the two functions together: what one cuts, the other must measure as within the
        // limit. It can be less than the limit, as the cut above shows.
        EXPECT_LE(ProgressLine::columnsOf(ProgressLine::cutToColumns(c.text, c.columns, encoding), encoding),
                  c.columns)
            << c.name;
    }
    // Three bytes do not imply two columns in UTF-8: these two characters fill six bytes but only
    // two columns.
    EXPECT_EQ(ProgressLine::columnsOf(utf8HalfWidth, ConsoleEncoding::kUtf8), 2u);
    // Two single-byte characters of one column plus three double-byte ones of two: 2 + 6 = 8.
    EXPECT_EQ(ProgressLine::columnsOf(halfWidthKatakana + cp932Join, ConsoleEncoding::kCp932), 8u);
}

}  // namespace
}  // namespace tabweld
