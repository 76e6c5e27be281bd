// Near misses: each kind in code page 932 and in UTF-8, keys of several
// fields split to fit, the differences that are real and never near, and the
// one-pass search over master keys.
#include "near_miss.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabweld {
namespace {

// Full-width forms, as bytes.
#define SJ_A "\x82\x60"       // Ａ in code page 932
#define SJ_B "\x82\x61"       // Ｂ
#define SJ_1 "\x82\x50"       // １
#define SJ_2 "\x82\x51"       // ２
#define SJ_MINUS "\x81\x7C"   // －
#define SJ_SPACE "\x81\x40"   // the full-width space
#define SJ_KA "\x83\x4A"      // カ, a character with no half-width ASCII form
#define SJ_SO "\x83\x5C"      // ソ, whose second byte is the backslash
#define SJ_TRAIL_A "\x83\x41" // ア, whose second byte is "A"
#define SJ_TRAIL_a "\x83\x61" // a character whose second byte is "a"
#define U8_A "\xEF\xBC\xA1"   // Ａ in UTF-8
#define U8_B "\xEF\xBC\xA2"
#define U8_1 "\xEF\xBC\x91"
#define U8_2 "\xEF\xBC\x92"
#define U8_MINUS "\xEF\xBC\x8D"
#define U8_SPACE "\xE3\x80\x80"
#define U8_KA "\xE3\x82\xAB"  // カ

struct NearCase {
    const char* name;
    std::vector<std::string> base;  // the base key's fields
    std::string master;             // the master key, its fields joined
    std::optional<NearKind> kind;   // none: not near
    std::vector<std::string> split; // the master key split to fit
};

void PrintTo(const NearCase& c, std::ostream* os) { *os << c.name; }

class NearKindTest : public ::testing::TestWithParam<NearCase> {};

TEST_P(NearKindTest, NamesTheKindAndSplitsTheMasterKey) {
    const NearCase& c = GetParam();
    const std::vector<std::string_view> base(c.base.begin(), c.base.end());
    std::vector<std::string_view> split;
    EXPECT_EQ(nearKindOf(base, c.master, &split), c.kind);
    if (c.kind) {
        EXPECT_EQ(std::vector<std::string>(split.begin(), split.end()), c.split);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NearKindTest,
    ::testing::Values(
        NearCase{"QuotedBase", {"\"A01\""}, "A01", NearKind::kQuotes, {"A01"}},
        NearCase{"QuotedMaster", {"A01"}, "\"A01\"", NearKind::kQuotes, {"\"A01\""}},
        NearCase{"QuotedCp932", {"\"" SJ_KA "01\""}, SJ_KA "01", NearKind::kQuotes, {SJ_KA "01"}},
        NearCase{"QuotedUtf8", {"\"" U8_KA "01\""}, U8_KA "01", NearKind::kQuotes, {U8_KA "01"}},
        NearCase{"TrailingSpaces", {"A01   "}, "A01", NearKind::kSpaces, {"A01"}},
        NearCase{"LeadingSpaceInMaster", {"A01"}, " A01", NearKind::kSpaces, {" A01"}},
        NearCase{"FullWidthSpaceCp932", {"A01" SJ_SPACE}, "A01", NearKind::kSpaces, {"A01"}},
        NearCase{"FullWidthSpaceUtf8", {U8_SPACE U8_KA}, U8_KA, NearKind::kSpaces, {U8_KA}},
        NearCase{"WidthCp932", {SJ_A SJ_B SJ_1 SJ_2}, "AB12", NearKind::kWidth, {"AB12"}},
        NearCase{"WidthCp932Master", {"A-1"}, SJ_A SJ_MINUS SJ_1, NearKind::kWidth, {SJ_A SJ_MINUS SJ_1}},
        NearCase{"WidthUtf8", {U8_A U8_B U8_1 U8_2}, "AB12", NearKind::kWidth, {"AB12"}},
        NearCase{"WidthUtf8Sign", {U8_A U8_MINUS U8_1}, "A-1", NearKind::kWidth, {"A-1"}},
        NearCase{"Zeros", {"00123"}, "123", NearKind::kZeros, {"123"}},
        NearCase{"ZerosInMaster", {"7"}, "007", NearKind::kZeros, {"007"}},
        NearCase{"AllZeros", {"000"}, "0", NearKind::kZeros, {"0"}},
        NearCase{"Case", {"ab12"}, "AB12", NearKind::kCase, {"AB12"}},
        NearCase{"CaseBesideCp932", {SJ_KA "ab"}, SJ_KA "AB", NearKind::kCase, {SJ_KA "AB"}},
        NearCase{"CaseUtf8", {U8_KA "ab"}, U8_KA "AB", NearKind::kCase, {U8_KA "AB"}},
        // Keys of several fields: the master key is split to fit.
        NearCase{"FieldsQuoted", {"\"A\"", "\"01\""}, "A01", NearKind::kQuotes, {"A", "01"}},
        NearCase{"FieldsMasterQuoted", {"A", "01"}, "\"A\"\"01\"", NearKind::kQuotes, {"\"A\"", "\"01\""}},
        NearCase{"FieldsPadded", {"A", "01"}, "A  01  ", NearKind::kSpaces, {"A  ", "01  "}},
        NearCase{"FieldsZeros", {"12", "7"}, "12007", NearKind::kZeros, {"12", "007"}},
        NearCase{"FieldsZerosFirst", {"0012", "7"}, "127", NearKind::kZeros, {"12", "7"}},
        NearCase{"FieldsWidth", {SJ_A, SJ_1}, "A1", NearKind::kWidth, {"A", "1"}},
        NearCase{"FieldsCase", {"ab", "Cd"}, "ABCD", NearKind::kCase, {"AB", "CD"}},
        // Real differences: never near.
        NearCase{"OtherKey", {"A01"}, "A02", std::nullopt, {}},
        NearCase{"QuotesAndCase", {"\"a01\""}, "A01", std::nullopt, {}},  // two kinds at once
        NearCase{"SpacesAndZeros", {" 007"}, "7", std::nullopt, {}},
        NearCase{"InnerSpace", {"A 01"}, "A01", std::nullopt, {}},
        NearCase{"InnerQuote", {"A\"01"}, "A01", std::nullopt, {}},
        NearCase{"OneQuote", {"\"A01"}, "A01", std::nullopt, {}},
        NearCase{"InnerZero", {"1203"}, "123", std::nullopt, {}},
        NearCase{"ZerosNotAllDigits", {"00A1"}, "A1", std::nullopt, {}},
        NearCase{"TrailingZero", {"1230"}, "123", std::nullopt, {}},
        NearCase{"KatakanaAgainstAscii", {SJ_KA}, "A", std::nullopt, {}},
        // A second byte that is an ASCII letter or sign is part of its
        // character: the fold does not touch it.
        NearCase{"TrailByteLetter", {SJ_TRAIL_a}, "\x83" "A", std::nullopt, {}},
        NearCase{"TrailByteUpper", {SJ_TRAIL_A "x"}, SJ_TRAIL_A "X", NearKind::kCase, {SJ_TRAIL_A "X"}},
        NearCase{"TrailByteBackslash", {SJ_SO "a"}, SJ_SO "A", NearKind::kCase, {SJ_SO "A"}},
        NearCase{"FieldsMovedBoundary", {"A", "01"}, "A0 1", std::nullopt, {}},
        NearCase{"FieldsZerosNotTrailing", {"10", "7"}, "17", std::nullopt, {}}),
    [](const ::testing::TestParamInfo<NearCase>& info) { return std::string(info.param.name); });

// The search: base keys as an unmatched list, master keys offered in order.
class NearMissSearchTest : public ::testing::Test {
protected:
    KeyList unmatched_;
    void add(std::vector<std::string_view> fields) { unmatched_.add(fields); }
};

TEST_F(NearMissSearchTest, FindsTheFirstNearMasterKeyOfEachBaseKeyInBaseOrder) {
    add({"\"B02\""});
    add({"X99"});  // near nothing
    add({"a01"});
    NearMissSearch search(unmatched_);
    for (std::string_view master : {"code", "A01", "B02", "a01x", "\"A01\""}) EXPECT_TRUE(search.offer(master));
    const std::vector<NearMiss> found = search.found(20);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].baseKey, 0u);
    EXPECT_EQ(found[0].kind, NearKind::kQuotes);
    EXPECT_EQ(found[0].masterFields, std::vector<std::string>{"B02"});
    EXPECT_EQ(found[1].baseKey, 2u);
    EXPECT_EQ(found[1].kind, NearKind::kCase);
    EXPECT_EQ(found[1].masterFields, std::vector<std::string>{"A01"});
}

TEST_F(NearMissSearchTest, SaysWhenEveryBaseKeyIsExplainedAndKeepsToTheNumberWanted) {
    add({"\"A\""});
    add({"\"B\""});
    add({"\"C\""});
    NearMissSearch search(unmatched_);
    EXPECT_TRUE(search.offer("A"));
    EXPECT_TRUE(search.offer("B"));
    EXPECT_FALSE(search.offer("C"));
    const std::vector<NearMiss> two = search.found(2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].masterFields, std::vector<std::string>{"B"});
}

TEST_F(NearMissSearchTest, KeysOfOneFoldBeyondItsShareAreNotSearched) {
    // "0", "00", ... all fold to nothing; a master key of that fold is
    // tested against the first few only.
    std::vector<std::string> zeros;
    for (int n = 1; n <= 12; ++n) zeros.push_back(std::string(static_cast<size_t>(n), '0') + " ");
    for (const std::string& z : zeros) add({z});
    NearMissSearch search(unmatched_);
    for (const std::string& z : zeros) search.offer(z.substr(0, z.size() - 1));
    const std::vector<NearMiss> found = search.found(20);
    ASSERT_EQ(found.size(), 8u);
    EXPECT_EQ(found.back().baseKey, 7u);
}

}  // namespace
}  // namespace tabweld
