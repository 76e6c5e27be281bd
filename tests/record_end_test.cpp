// The search for the last record end (afterLastCrLf): the offset after the
// last CR LF, however many bare LFs, lone CRs and plain bytes follow it, and
// 0 when there is none.
#include "record_end.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tabweld {
namespace {

// The rule byte by byte, from the end.
size_t lastCrLfByteByByte(const std::string& bytes) {
    for (size_t i = bytes.size(); i >= 2; --i) {
        if (bytes[i - 1] == '\n' && bytes[i - 2] == '\r') return i;
    }
    return 0;
}

TEST(AfterLastCrLfTest, FindsTheLastRecordEnd) {
    const std::string tail(20, 'x');
    struct Case {
        std::string bytes;
        size_t expected;
    };
    const Case cases[] = {
        {"", 0},
        {"\n", 0},
        {"\r\n", 2},
        {"a\r\nb", 3},
        {"\r\n" + tail, 2},
        {"\r\n" + tail + "\n" + tail, 2},
        {"\r\n" + tail + "\r" + tail, 2},
        {tail + "\n\r\n", 23},
        {tail + "\r\n\r" + tail, 22},
        {tail + tail + tail, 0},
        {"\n\n\n\n\n\n\n\n\n\n", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(afterLastCrLf(c.bytes), c.expected) << ::testing::PrintToString(c.bytes);
}

TEST(AfterLastCrLfTest, AgreesWithByteByByteRuleOnRandomTexts) {
    std::mt19937 rng(20261216);
    const char bytes[] = {'a', '\r', '\n', ','};
    for (int n = 0; n < 20000; ++n) {
        std::string text(rng() % 40, 'a');
        // Mostly plain bytes, with runs between the LFs.
        for (char& c : text) c = rng() % 8 == 0 ? bytes[rng() % 4] : 'a';
        ASSERT_EQ(afterLastCrLf(text), lastCrLfByteByByte(text)) << ::testing::PrintToString(text);
    }
}

}  // namespace
}  // namespace tabweld
