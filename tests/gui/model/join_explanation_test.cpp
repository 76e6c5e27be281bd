// What the dialog says of the engine's report of the join: the key a
// header line makes and the report read with the headers set apart; the
// preview's explanation of keys that do not match (each kind of near miss,
// a key of several fields, a key not found beside the master's keys, a
// header that is the only unmatched record, the inner and the left join,
// the duplicates); the counts shown after a run.
#include "join_explanation.h"
#include "join_summary.h"
#include "report_headers.h"
#include "case_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tabweld::gui {
namespace {

// Base code,name,qty keyed on code; master id,product,price keyed on
// product: the headers' keys differ, so the base's header is unmatched.
const HeaderKeys codeHeaders{ReportKey{"code"}, ReportKey{"product"}};
// Base code,name,qty keyed on code and qty, master code,id,price on code
// and id.
const HeaderKeys twoFieldHeaders{ReportKey{"code", "qty"}, ReportKey{"code", "id"}};
// Both keyed on a column titled code: the headers match each other.
const HeaderKeys matchingHeaders{ReportKey{"code"}, ReportKey{"code"}};

JoinReport counted(std::uint64_t matched, std::uint64_t unmatched) {
    JoinReport report;
    report.matched = matched;
    report.unmatched = unmatched;
    return report;
}

// An inner join of a base whose header and `unmatched` data records were
// not found, the first data key `firstKey`, and whose master begins with
// its header and the keys M001 to M004.
JoinReport notFound(std::uint64_t matched, std::uint64_t unmatched, ReportKey firstKey = {"X01"}) {
    JoinReport report = counted(matched, unmatched + 1);
    report.unmatchedKeys = {{"code"}, std::move(firstKey), {"X02"}};
    report.masterKeys = {{"product"}, {"M001"}, {"M002"}, {"M003"}, {"M004"}};
    return report;
}

JoinReport withNear(JoinReport report, NearMiss near) {
    report.nearMisses.push_back(std::move(near));
    return report;
}

JoinReport withDuplicates(JoinReport report, std::uint64_t count, std::vector<ReportKey> keys) {
    report.duplicates = count;
    report.duplicateKeys = std::move(keys);
    return report;
}

JoinReport headerOnly() {
    JoinReport report = counted(4, 1);
    report.unmatchedKeys = {{"code"}};
    report.masterKeys = {{"product"}, {"A01"}};
    return report;
}

struct ExplainCase {
    const char* name;
    JoinReport report;
    HeaderKeys headers;
    bool leftJoin;
    std::string hint;
};

class JoinExplanationTest : public ::testing::TestWithParam<ExplainCase> {};

TEST_P(JoinExplanationTest, SaysWhyKeysDoNotMatch) {
    const ExplainCase& c = GetParam();
    EXPECT_EQ(joinExplanation(c.report, c.headers, c.leftJoin), c.hint);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, JoinExplanationTest,
    ::testing::Values(
        ExplainCase{"Quotes", withNear(notFound(0, 2), {NearKind::Quotes, {"\"A01\""}, {"A01"}}), codeHeaders,
                    false,
                    "ベースの 2 件中 0 件のキーがマスタにあります。"
                    "ベースのキー \"A01\" とマスタのキー A01 は引用符だけが違います。"},
        ExplainCase{"Width",
                    withNear(notFound(0, 2), {NearKind::Width, {"\x82\x60\x82\x61\x82\x50\x82\x51"}, {"AB12"}}),
                    codeHeaders, false,
                    "ベースの 2 件中 0 件のキーがマスタにあります。"
                    "ベースのキー ＡＢ１２ とマスタのキー AB12 は全角と半角の違いだけです。"},
        // Blanks are seen between brackets, the full-width one too.
        ExplainCase{"Spaces", withNear(notFound(0, 2), {NearKind::Spaces, {"A01 \x81\x40"}, {"A01"}}), codeHeaders,
                    false,
                    "ベースの 2 件中 0 件のキーがマスタにあります。"
                    "ベースのキー 「A01 　」 とマスタのキー 「A01」 は前後の空白の違いだけです。"},
        ExplainCase{"Zeros", withNear(notFound(0, 2), {NearKind::Zeros, {"007"}, {"7"}}), codeHeaders, false,
                    "ベースの 2 件中 0 件のキーがマスタにあります。"
                    "ベースのキー 007 とマスタのキー 7 は先頭の0の違いだけです。"},
        ExplainCase{"Case", withNear(notFound(0, 2), {NearKind::Case, {"ab12"}, {"AB12"}}), codeHeaders, false,
                    "ベースの 2 件中 0 件のキーがマスタにあります。"
                    "ベースのキー ab12 とマスタのキー AB12 は大文字と小文字の違いだけです。"},
        // The fields of a key are joined by ","; the header's two titles
        // are set apart as one key.
        ExplainCase{"TwoFieldKey",
                    [] {
                        JoinReport report = counted(0, 3);
                        report.unmatchedKeys = {{"code", "qty"}, {"a01", "3"}, {"b02", "5"}};
                        report.nearMisses = {{NearKind::Case, {"a01", "3"}, {"A01", "3"}}};
                        return report;
                    }(),
                    twoFieldHeaders, false,
                    "ベースの 2 件中 0 件のキーがマスタにあります。"
                    "ベースのキー a01,3 とマスタのキー A01,3 は大文字と小文字の違いだけです。"},
        // No near miss: the first unmatched data key beside three of the
        // master's keys, its header left out.
        ExplainCase{"NotFound", notFound(1, 2), codeHeaders, true,
                    "ベースの 3 件中 1 件のキーがマスタにあります。"
                    "ベースのキー X01 はマスタにありません。マスタのキーは M001, M002, M003 などです。"
                    "結合キーの列が正しいか確かめてください。"},
        ExplainCase{"NotFoundInAMasterOfOnlyItsHeader",
                    [] {
                        JoinReport report = notFound(0, 2);
                        report.masterKeys = {{"product"}};
                        return report;
                    }(),
                    codeHeaders, false,
                    "ベースの 2 件中 0 件のキーがマスタにあります。"
                    "ベースのキー X01 はマスタにありません。結合キーの列が正しいか確かめてください。"},
        ExplainCase{"KeyDecodedFromCodePage932", notFound(0, 1, {"\x93\x8c\x8b\x9e"}), codeHeaders, false,
                    "ベースの 1 件中 0 件のキーがマスタにあります。"
                    "ベースのキー 東京 はマスタにありません。マスタのキーは M001, M002, M003 などです。"
                    "結合キーの列が正しいか確かめてください。"},
        ExplainCase{"EmptyKeyInBrackets", notFound(0, 1, {""}), codeHeaders, false,
                    "ベースの 1 件中 0 件のキーがマスタにあります。"
                    "ベースのキー 「」 はマスタにありません。マスタのキーは M001, M002, M003 などです。"
                    "結合キーの列が正しいか確かめてください。"},
        // A left join whose only unmatched record is its header explains
        // nothing; nor does an inner join of a head that holds only it.
        ExplainCase{"LeftJoinHeaderOnly", headerOnly(), codeHeaders, true, ""},
        ExplainCase{"InnerJoinOfAHeaderAlone", headerOnly(), codeHeaders, false, ""},
        // Without the header's titles, its key is a record like the others.
        ExplainCase{"HeaderNotKnown", headerOnly(), HeaderKeys{}, true,
                    "ベースの 5 件中 4 件のキーがマスタにあります。"
                    "ベースのキー code はマスタにありません。マスタのキーは product, A01 などです。"
                    "結合キーの列が正しいか確かめてください。"},
        // Headers that match each other are left out of the matched.
        ExplainCase{"MatchingHeaders",
                    [] {
                        JoinReport report = counted(4, 2);
                        report.unmatchedKeys = {{"X01"}, {"X02"}};
                        report.masterKeys = {{"code"}, {"M001"}};
                        return report;
                    }(),
                    matchingHeaders, true,
                    "ベースの 5 件中 3 件のキーがマスタにあります。"
                    "ベースのキー X01 はマスタにありません。マスタのキーは M001 などです。"
                    "結合キーの列が正しいか確かめてください。"},
        ExplainCase{"LeftJoinWithUnmatchedData", notFound(3, 2), codeHeaders, true,
                    "ベースの 5 件中 3 件のキーがマスタにあります。"
                    "ベースのキー X01 はマスタにありません。マスタのキーは M001, M002, M003 などです。"
                    "結合キーの列が正しいか確かめてください。"},
        // An inner join that wrote records needs no explanation; one that
        // wrote only its header line (the two headers matched) does.
        ExplainCase{"InnerJoinThatWrote", notFound(3, 2), codeHeaders, false, ""},
        ExplainCase{"InnerJoinThatWroteOnlyItsHeader",
                    withNear(
                        [] {
                            JoinReport report = counted(1, 2);
                            report.unmatchedKeys = {{"\"X01\""}, {"\"X02\""}};
                            report.masterKeys = {{"code"}, {"X01"}};
                            return report;
                        }(),
                        {NearKind::Quotes, {"\"X01\""}, {"X01"}}),
                    matchingHeaders, false,
                    "ベースの 2 件中 0 件のキーがマスタにあります。"
                    "ベースのキー \"X01\" とマスタのキー X01 は引用符だけが違います。"},
        // The header's own near miss (a quoted title) gives way to one of
        // the data.
        ExplainCase{"DataNearMissBeforeTheHeaders",
                    withNear(withNear(notFound(0, 2), {NearKind::Quotes, {"code"}, {"code"}}),
                             {NearKind::Case, {"x01"}, {"X01"}}),
                    codeHeaders, false,
                    "ベースの 2 件中 0 件のキーがマスタにあります。"
                    "ベースのキー x01 とマスタのキー X01 は大文字と小文字の違いだけです。"},
        ExplainCase{"DuplicatesWithTheExplanation",
                    withDuplicates(notFound(0, 2), 12, {{"A01"}, {"B02"}}), codeHeaders, false,
                    "ベースの 2 件中 0 件のキーがマスタにあります。"
                    "ベースのキー X01 はマスタにありません。マスタのキーは M001, M002, M003 などです。"
                    "結合キーの列が正しいか確かめてください。"
                    "マスタに同じキーのデータが 12 件あります。最初のデータが使われます（例: A01）。"},
        ExplainCase{"DuplicatesAlone", withDuplicates(counted(4, 0), 12, {{"A01"}}), codeHeaders, false,
                    "マスタに同じキーのデータが 12 件あります。最初のデータが使われます（例: A01）。"},
        ExplainCase{"DuplicatesWithoutAnExample", withDuplicates(counted(4, 0), 3, {}), codeHeaders, true,
                    "マスタに同じキーのデータが 3 件あります。最初のデータが使われます。"},
        ExplainCase{"NoDuplicates", withDuplicates(counted(4, 0), 0, {}), codeHeaders, false, ""},
        ExplainCase{"NoReport", JoinReport{}, codeHeaders, false, ""}),
    test::caseName);

// A long key is cut after 40 characters, whole characters, "…" after them.
TEST(JoinExplanationKeyTest, LongKeyIsCut) {
    const std::string forty = "0123456789012345678901234567890123456789";
    EXPECT_EQ(shownKey({forty}), forty);
    EXPECT_EQ(shownKey({forty + "X"}), forty + "…");
    EXPECT_EQ(shownKey({forty.substr(0, 38), "\x93\x8c\x8b\x9e"}), forty.substr(0, 38) + ",東…");
    EXPECT_EQ(shownKey({forty + " "}, true), "「" + forty + "…」");
}

TEST(ReportHeadersTest, HeaderKeyIsTheKeyColumnsTitlesInKeyOrder) {
    const std::vector<ColumnEntry> columns{{"", "id"}, {"", "code"}, {"", "\"name\""}};
    const std::pair<std::string, std::optional<ReportKey>> cases[] = {
        {"2", ReportKey{"code"}},
        {"3,1", ReportKey{"\"name\"", "id"}},
        {"4", std::nullopt},
        {"0", std::nullopt},
        {"", std::nullopt},
        {"1,", std::nullopt},
        {"1,x", std::nullopt},
    };
    for (const auto& [keyText, key] : cases) EXPECT_EQ(headerKey(columns, keyText), key) << keyText;
}

// Only the first unmatched key can be the header's: the same titles later
// are a data record's.
TEST(ReportHeadersTest, OnlyAHeaderInFirstPlaceIsSetApart) {
    JoinReport report = counted(1, 2);
    report.unmatchedKeys = {{"X01"}, {"code"}};
    report.masterKeys = {{"M001"}, {"product"}};
    EXPECT_EQ(withoutHeaders(report, codeHeaders), report);
    report.unmatchedKeys = {{"code"}, {"X01"}};
    report.masterKeys = {{"product"}, {"M001"}};
    JoinReport apart = counted(1, 1);
    apart.unmatchedKeys = {{"X01"}};
    apart.masterKeys = {{"M001"}};
    EXPECT_EQ(withoutHeaders(report, codeHeaders), apart);
}

TEST(JoinSummaryTest, CountsGroupedByThousands) {
    const std::pair<std::uint64_t, std::string> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"},
        {18446744073709551615u, "18,446,744,073,709,551,615"},
    };
    for (const auto& [count, text] : cases) EXPECT_EQ(groupedCount(count), text);
}

TEST(JoinSummaryTest, RuleAndCountsTheHeaderLeftOut) {
    EXPECT_EQ(joinSummary(withDuplicates(notFound(1234567, 2), 12, {{"A01"}}), codeHeaders),
              "――――――――――――――――――――\n"
              "キーが一致したベースのデータ: 1,234,567 件\n"
              "キーが一致しなかったベースのデータ: 2 件\n"
              "マスタの重複キー: 12 件\n");
    // Headers that match each other are left out of the matched.
    EXPECT_EQ(joinSummary(counted(10, 0), matchingHeaders),
              "――――――――――――――――――――\n"
              "キーが一致したベースのデータ: 9 件\n"
              "キーが一致しなかったベースのデータ: 0 件\n");
    // An engine that counted no duplicates gets no line for them.
    EXPECT_EQ(joinSummary(headerOnly(), codeHeaders),
              "――――――――――――――――――――\n"
              "キーが一致したベースのデータ: 4 件\n"
              "キーが一致しなかったベースのデータ: 0 件\n");
    EXPECT_EQ(joinSummary(JoinReport{}, codeHeaders), "");
}

}  // namespace
}  // namespace tabweld::gui
