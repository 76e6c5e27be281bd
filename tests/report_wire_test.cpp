// The report channel's wire format: every key's bytes come back as written,
// each line reads back as the line written, and what is not a report line
// is passed over.
#include "report_wire.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tabweld::report_wire {
namespace {

// Checks the writers and the parsers of the format against each other, driven by tables. For keys,
// the written word is compared with text spelled out in the table, and parsing that text must give
// the fields back. For whole lines, the table calls the line writers itself, so those cases show
// that parseLine agrees with them, with small builders supplying the expected Line. Two plain
// loops hold words and lines that the parsers must refuse.
struct KeyCase {
    // Becomes the last part of the test's name, so it must be unique in its table and made of
    // letters and digits.
    const char* name;
    std::vector<std::string> fields;
    std::string word;
};

class KeyWordTest : public ::testing::TestWithParam<KeyCase> {};

// The views borrow the bytes of `fields`, so the vector must outlive them; here it belongs to the
// test parameter.
std::vector<std::string_view> views(const std::vector<std::string>& fields) {
    return {fields.begin(), fields.end()};
}

TEST_P(KeyWordTest, WrittenAsTheWordAndReadBackWhole) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(keyWord(views(c.fields)), c.word);
    const std::optional<Key> back = parseKeyWord(c.word);
    // Stops the test here on a refused word, before the empty optional would be dereferenced.
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, c.fields);
}

// The field " A 1%" shows the escapes: each blank (20 hex) becomes %20 and the percent sign (25
// hex) becomes %25. A quote inside a field becomes %22, so a bare quote only opens or closes a
// field, and a comma between quotes needs no escape. The control bytes are given with a length
// because a NUL would end a plain literal.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyWordTest,
    ::testing::Values(
        KeyCase{"Ascii", {"A01"}, "\"A01\""},
        KeyCase{"DigitsOnly", {"00123"}, "\"00123\""},
        KeyCase{"Empty", {""}, "\"\""},
        KeyCase{"QuotedInTheFile", {"\"A01\""}, "\"%22A01%22\""},
        KeyCase{"BlanksAndPercent", {" A 1%"}, "\"%20A%201%25\""},
        KeyCase{"CommaInsideAField", {"x,y", "z"}, "\"x,y\",\"z\""},
        // Shift-JIS: full-width Ａ (82 60) and the full-width space (81 40);
        // a second byte in the printable range stays as it is.
        KeyCase{"ShiftJis", {"\x82\x60\x81\x40"}, "\"%82`%81@\""},
        KeyCase{"ControlBytes", {std::string("\0\n\r\t", 4)}, "\"%00%0A%0D%09\""},
        KeyCase{"ThreeFields", {"A", "", "C"}, "\"A\",\"\",\"C\""}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(KeyWordTest, WordsThatAreNoKeyAreRefused) {
    // Covers missing quotes, text or a comma left after the last field, escapes cut short, not
    // hexadecimal or in lower case, a raw blank, and two fields with no comma between them.
    for (const char* word : {"", "A01", "\"A01", "\"A01\"x", "\"A01\",", "\"A01\",B", "\"%2\"", "\"%GG\"",
                             "\"%2a\"", "\"a b\"", "\"A\"\"B\""}) {
        SCOPED_TRACE(word);
        EXPECT_FALSE(parseKeyWord(word));
    }
}

struct LineCase {
    const char* name;
    std::string text;  // as written, its line feed included
    Line line;
};

class ReportLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReportLineTest, ReadsBackAsWritten) {
    const LineCase& c = GetParam();
    // An empty text would make back() undefined and size() - 1 wrap around.
    ASSERT_FALSE(c.text.empty());
    ASSERT_EQ(c.text.back(), '\n');
    const std::string_view withoutEnd(c.text.data(), c.text.size() - 1);
    EXPECT_EQ(parseLine(withoutEnd), c.line);
    // A line ended by CR LF, and one with words of a later version after it.
    EXPECT_EQ(parseLine(std::string(withoutEnd) + "\r"), c.line);
    // Extra words count as later ones only after a blank: "matched 1x" is refused in the test
    // below.
    EXPECT_EQ(parseLine(std::string(withoutEnd) + " later words"), c.line);
}

// Fields that a kind does not use keep their defaults in this and the next two builders.
Line counted(Line::Kind kind, std::uint64_t n) {
    Line line;
    line.kind = kind;
    line.count = n;
    return line;
}

Line example(Line::Kind kind, Key key) {
    Line line;
    line.kind = kind;
    line.key = std::move(key);
    return line;
}

// Takes the base key before the master key, the same order as nearLine.
Line nearMiss(NearKind kind, Key base, Key master) {
    Line line;
    line.kind = Line::Kind::kNear;
    line.nearKind = kind;
    line.key = std::move(base);
    line.masterKey = std::move(master);
    return line;
}

// kUnmatchedWord opens both a count line and an example line, so the parser must pick the kind
// from what follows the word.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReportLineTest,
    ::testing::Values(
        LineCase{"Matched", countLine(kMatchedWord, 4), counted(Line::Kind::kMatched, 4)},
        LineCase{"Unmatched", countLine(kUnmatchedWord, 0), counted(Line::Kind::kUnmatched, 0)},
        LineCase{"Duplicates", countLine(kDuplicatesWord, 12), counted(Line::Kind::kDuplicates, 12)},
        // A key of digits alone is a key, not a count.
        LineCase{"UnmatchedDigitKey", exampleLine(kUnmatchedWord, {"123"}),
                 example(Line::Kind::kUnmatchedKey, {"123"})},
        LineCase{"DuplicateKey", exampleLine(kDuplicateWord, {"A01", "x"}),
                 example(Line::Kind::kDuplicateKey, {"A01", "x"})},
        LineCase{"MasterKey", exampleLine(kMasterWord, {"M01"}), example(Line::Kind::kMasterKey, {"M01"})},
        LineCase{"NearQuotes", nearLine(NearKind::kQuotes, {"\"A01\""}, {"A01"}),
                 nearMiss(NearKind::kQuotes, {"\"A01\""}, {"A01"})},
        LineCase{"NearWidth", nearLine(NearKind::kWidth, {"\x82\x60", "1"}, {"A", "1"}),
                 nearMiss(NearKind::kWidth, {"\x82\x60", "1"}, {"A", "1"})},
        LineCase{"NearSpaces", nearLine(NearKind::kSpaces, {"A01 "}, {"A01"}),
                 nearMiss(NearKind::kSpaces, {"A01 "}, {"A01"})},
        LineCase{"NearZeros", nearLine(NearKind::kZeros, {"00123"}, {"123"}),
                 nearMiss(NearKind::kZeros, {"00123"}, {"123"})},
        LineCase{"NearCase", nearLine(NearKind::kCase, {"a01"}, {"A01"}),
                 nearMiss(NearKind::kCase, {"a01"}, {"A01"})}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(ReportLineTest, OtherLinesArePassedOver) {
    // The first word alone is not enough: the count or the quoted keys it calls for must follow, a
    // near line needs a known kind and two keys, and upper case does not match.
    for (const char* text : {"", "matched", "matched -", "matched 1x", "unmatched A01", "duplicate A01",
                             "duplicate", "near", "near quotes \"A\"", "near other \"A\" \"B\"",
                             "near case \"A\" B", "master 10 20", "MATCHED 1"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseLine(text));
    }
    // The key alone has kLongestLine bytes, so the word before it takes the line over the limit
    // even without its line feed. Since 'x' needs no escape, length is the only reason for
    // refusal.
    const std::string tooLong = exampleLine(kUnmatchedWord, {std::string(kLongestLine, 'x')});
    EXPECT_FALSE(parseLine(std::string_view(tooLong).substr(0, tooLong.size() - 1)));
}

}  // namespace
}  // namespace tabweld::report_wire
