// Byte texts as the screen shows them: UTF-8 where valid, else code page
// 932; paths part by part; and a typed path back to the bytes of the file
// it names.
#include "display_text.h"
#include "case_name.h"
#include "path_names.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tabweld::gui {
namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, WellFormedUtf8Only) { EXPECT_EQ(isUtf8(GetParam().bytes), GetParam().valid); }

INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf8Test,
    ::testing::Values(Utf8Case{"Empty", "", true}, Utf8Case{"Ascii", "a,b\r\n", true},
                      Utf8Case{"Japanese", "ベース", true}, Utf8Case{"FourBytes", "\xF0\x9F\x98\x80", true},
                      Utf8Case{"CodePage932", "\x83\x78\x81\x5B", false},
                      Utf8Case{"Overlong", "\xC0\xAF", false}, Utf8Case{"OverlongThree", "\xE0\x80\xAF", false},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", false},
                      Utf8Case{"BeyondU10FFFF", "\xF4\x90\x80\x80", false},
                      Utf8Case{"Truncated", "\xE3\x81", false}, Utf8Case{"LoneContinuation", "\x80", false}),
    test::caseName);

TEST(DisplayTextTest, Utf8AsItIsElseCodePage932) {
    EXPECT_EQ(displayText("名前"), "名前");
    EXPECT_EQ(displayText("\x8c\xda\x8b\x71"), "顧客");
    EXPECT_EQ(displayText("\x81\x40"), "\u3000");
    EXPECT_EQ(displayText("\xFF\xFE.csv"), "\uFFFD\uFFFD.csv");
    // A lead byte at the end has no second byte.
    EXPECT_EQ(displayText("a\x83"), "a\uFFFD");
}

TEST(DisplayPathTest, EachPartIsDecodedOnItsOwn) {
    // A UTF-8 folder holding a file named in code page 932.
    EXPECT_EQ(displayPath("/データ/\x83\x78\x81\x5B\x83\x58.csv"), "/データ/ベース.csv");
    EXPECT_EQ(displayPath(""), "");
    EXPECT_EQ(displayPath("a//b/"), "a//b/");
}

TEST(TypedPathTest, TypedTextNamesTheFileItShows) {
    tabweld::testing::ScratchDir dir;
    const std::string folder = dir.path("\x83\x74");  // フ in code page 932
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    tabweld::testing::writeFile(folder + "/\xFF.csv", "");
    tabweld::testing::writeFile(dir.path("ベース.csv"), "");
    EXPECT_EQ(typedPathBytes(dir.path("フ/\uFFFD.csv")), folder + "/\xFF.csv");
    EXPECT_EQ(typedPathBytes(dir.path("ベース.csv")), dir.path("ベース.csv"));
    // Nothing of that name: the UTF-8 form.
    EXPECT_EQ(typedPathBytes(dir.path("フ/new.csv")), folder + "/new.csv");
    EXPECT_EQ(typedPathBytes(dir.path("なし/x")), dir.path("なし/x"));
    // A relative text counts from the directory given.
    EXPECT_EQ(typedPathBytes("フ/\uFFFD.csv", dir.path("")), folder + "/\xFF.csv");
    EXPECT_EQ(typedPathBytes(""), "");
}

}  // namespace
}  // namespace tabweld::gui
