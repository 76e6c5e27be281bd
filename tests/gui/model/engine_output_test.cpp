// The capture of the engine's output: its first and its last bytes kept up
// to a fixed amount each, and the count of those left out, whatever the
// pieces the output comes in.
#include "engine_output.h"
#include "case_name.h"

#include <gtest/gtest.h>

namespace tabweld::gui {
namespace {

struct CaptureCase {
    const char* name;
    std::string output;
    std::string head;
    std::string tail;
};

const std::string letters = "abcdefghijklmnopqrstuvwxyz";

std::string repeated(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) result += text;
    return result;
}

class EngineOutputCaptureTest : public ::testing::TestWithParam<CaptureCase> {};

// 8 bytes kept at either end, the output fed in pieces of every size.
TEST_P(EngineOutputCaptureTest, KeepsTheFirstAndLastBytes) {
    const CaptureCase& c = GetParam();
    for (std::size_t piece = 1; piece <= 20; ++piece) {
        EngineOutputCapture capture(8);
        for (std::size_t at = 0; at < c.output.size(); at += piece)
            capture.append(std::string_view(c.output).substr(at, piece));
        EXPECT_EQ(capture.head(), c.head) << "pieces of " << piece;
        EXPECT_EQ(capture.tail(), c.tail) << "pieces of " << piece;
        EXPECT_EQ(capture.total(), c.output.size());
        EXPECT_EQ(capture.omitted(), c.output.size() - c.head.size() - c.tail.size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, EngineOutputCaptureTest,
    ::testing::Values(CaptureCase{"Nothing", "", "", ""},
                      CaptureCase{"HeadOnly", letters.substr(0, 8), letters.substr(0, 8), ""},
                      CaptureCase{"HeadAndPartOfATail", letters.substr(0, 13), letters.substr(0, 8),
                                  letters.substr(8, 5)},
                      CaptureCase{"BothWholeNothingLeftOut", letters.substr(0, 16), letters.substr(0, 8),
                                  letters.substr(8, 8)},
                      CaptureCase{"OneByteLeftOut", letters.substr(0, 17), letters.substr(0, 8),
                                  letters.substr(9, 8)},
                      CaptureCase{"ManyLeftOut", repeated(letters, 40), letters.substr(0, 8),
                                  letters.substr(18, 8)}),
    test::caseName);

}  // namespace
}  // namespace tabweld::gui
