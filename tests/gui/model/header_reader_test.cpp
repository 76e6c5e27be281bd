// Reading a header line: the titles it gives, and the files it refuses.
#include "header_reader.h"
#include "case_name.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tabweld::gui {
namespace {

using tabweld::testing::ScratchDir;
using tabweld::testing::writeFile;

struct HeaderCase {
    const char* name;
    std::string contents;
    HeaderRead result;
    // Compared only when the result is Loaded; the refused cases leave it empty.
    std::vector<std::string> titles;
    bool lineFeedOnly;
};

class HeaderReaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderReaderTest, ReadsTheFirstLineIntoTitles) {
    const HeaderCase& c = GetParam();
    ScratchDir dir;
    writeFile(dir.path("in.csv"), c.contents);
    // Filled beforehand so that a refused read can be seen to leave the caller's titles as they
    // were.
    std::vector<std::string> titles{"left", "alone"};
    EXPECT_EQ(readHeaderTitles(dir.path("in.csv"), titles), c.result);
    const std::vector<std::string> untouched{"left", "alone"};
    EXPECT_EQ(titles, c.result == HeaderRead::Loaded ? c.titles : untouched);
    // Checked after a refusal too, where the titles are still "left" and "alone" and so give
    // false.
    EXPECT_EQ(endsInBareLineFeed(titles), c.lineFeedOnly);
}

// Quotes stay in the titles, and only a CR right before the line feed is dropped with it. The
// length cases sit on either side of the limit, line end counted: 63997 commas and CR LF make
// 63999 bytes and load as 63998 empty titles, while 63999 letters and a line feed make 64000 and
// are refused. ZeroByte passes its length, 6, because the string would otherwise stop at the zero.
INSTANTIATE_TEST_SUITE_P(
    Lines, HeaderReaderTest,
    ::testing::Values(
        HeaderCase{"Plain", "a,b,c\r\n", HeaderRead::Loaded, {"a", "b", "c"}, false},
        HeaderCase{"EmptyLastColumn", "a,b,\r\n", HeaderRead::Loaded, {"a", "b", ""}, false},
        HeaderCase{"OnlyCrLf", "\r\n", HeaderRead::Loaded, {""}, false},
        HeaderCase{"QuotedComma", "\"x,y\",z\r\n", HeaderRead::Loaded, {"\"x,y\"", "z"}, false},
        HeaderCase{"BareLineFeedStays", "a,b,c\n", HeaderRead::Loaded, {"a", "b", "c\n"}, true},
        HeaderCase{"OnlyALineFeed", "\n", HeaderRead::Loaded, {"\n"}, true},
        HeaderCase{"CarriageReturnInsideQuotes", "\"a\r\",b\r\n", HeaderRead::Loaded,
                   {"\"a\r\"", "b"}, false},
        HeaderCase{"OnlyTheFirstLine", "h1,h2\r\nv1,v2,v3\r\n", HeaderRead::Loaded, {"h1", "h2"}, false},
        HeaderCase{"LongestLine", std::string(63997, ',') + "\r\n", HeaderRead::Loaded,
                   std::vector<std::string>(63998), false},
        HeaderCase{"Empty", "", HeaderRead::EmptyFile, {}, false},
        HeaderCase{"NoLineEnd", "a,b,c", HeaderRead::NotCsv, {}, false},
        HeaderCase{"LineTooLong", std::string(63999, 'a') + "\n", HeaderRead::NotCsv, {}, false},
        HeaderCase{"ZeroByte", std::string("a,\0b\r\n", 6), HeaderRead::NotCsv, {}, false}),
    test::caseName);

TEST(HeaderReaderPathTest, WhatIsNoReadableFileIsRefused) {
    ScratchDir dir;
    std::vector<std::string> titles;
    EXPECT_EQ(readHeaderTitles(dir.path("missing.csv"), titles), HeaderRead::CannotOpen);
    EXPECT_EQ(readHeaderTitles(dir.path(""), titles), HeaderRead::CannotOpen);
    // The device opens and reads as empty, yet the answer is NotCsv, not EmptyFile.
    EXPECT_EQ(readHeaderTitles("/dev/null", titles), HeaderRead::NotCsv);
    // No writer ever opens this FIFO, so a reader that waited for one would hang the test here.
    ASSERT_EQ(::mkfifo(dir.path("fifo").c_str(), 0600), 0);
    EXPECT_EQ(readHeaderTitles(dir.path("fifo"), titles), HeaderRead::NotCsv);
    EXPECT_FALSE(isReadableFile(dir.path("fifo")));
    EXPECT_FALSE(isReadableFile(dir.path("")));
    writeFile(dir.path("a.csv"), "a\r\n");
    EXPECT_TRUE(isReadableFile(dir.path("a.csv")));
    // The same vector went through each refused read above, and none added a title.
    EXPECT_TRUE(titles.empty());
}

}  // namespace
}  // namespace tabweld::gui
