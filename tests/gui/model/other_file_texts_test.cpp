// The texts of a column list that shows another file's columns: the title
// names the file without its folders, cut at this system's separators, and
// the tool tip names the whole path.
#include "other_file_texts.h"

#include "case_name.h"

#include <gtest/gtest.h>

namespace tabweld::gui {
namespace {

constexpr const char* windowsSeparators = "/\\";
constexpr const char* posixSeparators = "/";

struct TitleCase {
    const char* name;
    const char* separators;
    const char* path;
    const char* title;
};

class OtherFileTextsTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(OtherFileTextsTest, TitleNamesTheFileAndTheTipTheWholePath) {
    const TitleCase& c = GetParam();
    const OtherFileTexts texts = otherFileTexts(c.path, c.separators);
    EXPECT_EQ(texts.file, c.path);
    EXPECT_EQ(texts.columnTitle, std::string("内容（") + c.title + "）");
    EXPECT_EQ(texts.toolTip, std::string("この一覧は ") + c.path +
                                 " の項目です。\n入力欄のファイルの項目ではありません。");
}

INSTANTIATE_TEST_SUITE_P(
    Paths, OtherFileTextsTest,
    ::testing::Values(
        TitleCase{"BareName", posixSeparators, "base.csv", "base.csv"},
        TitleCase{"Slashes", posixSeparators, "/home/u/データ/ベース.csv", "ベース.csv"},
        TitleCase{"TrailingSlash", posixSeparators, "data/", ""},
        // Outside Windows a backslash is part of a name.
        TitleCase{"BackslashInAPosixName", posixSeparators, "/tmp/a\\b.csv", "a\\b.csv"},
        TitleCase{"WindowsBackslashes", windowsSeparators, "C:\\data\\ベース.csv", "ベース.csv"},
        TitleCase{"WindowsBothSeparators", windowsSeparators, "C:\\data/sub\\m.csv", "m.csv"},
        TitleCase{"WindowsSlashLast", windowsSeparators, "C:\\data\\sub/m.csv", "m.csv"},
        TitleCase{"WindowsDriveOnly", windowsSeparators, "C:m.csv", "C:m.csv"}),
    tabweld::gui::test::caseName);

// Without a separator argument the system's own count.
TEST(OtherFileTextsSystemTest, TheSystemsOwnSeparatorsAreTheDefault) {
#ifdef _WIN32
    EXPECT_EQ(otherFileTexts("C:\\d\\x.csv").columnTitle, "内容（x.csv）");
#else
    EXPECT_EQ(otherFileTexts("/d/x\\y.csv").columnTitle, "内容（x\\y.csv）");
#endif
}

TEST(OtherFileTextsOwnFileTest, NoPathGivesThePlainTitleAndNoTip) {
    const OtherFileTexts texts = otherFileTexts("");
    EXPECT_EQ(texts.file, "");
    EXPECT_EQ(texts.columnTitle, "内容");
    EXPECT_EQ(texts.toolTip, "");
}

}  // namespace
}  // namespace tabweld::gui
