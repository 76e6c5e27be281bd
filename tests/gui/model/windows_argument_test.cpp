// One argument of a Windows command line as the engine's C runtime must be
// given it. (That the runtime really splits it back out is tested under
// Wine.)
#include "windows_argument.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace tabweld::gui {
namespace {

TEST(WindowsArgumentTest, QuotedSoThatTheRuntimeGivesItBack) {
    const std::pair<std::string, std::string> arguments[] = {
        {"", "\"\""},
        {"C:\\Program Files\\TABWELD\\base.csv", "\"C:\\Program Files\\TABWELD\\base.csv\""},
        {"(1,3)(2,1)", "\"(1,3)(2,1)\""},
        {"a\"b", "\"a\\\"b\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
        {"C:\\dir\\", "\"C:\\dir\\\\\""},
        {"\\\\server\\share\\\\", "\"\\\\server\\share\\\\\\\\\""},
        {"50% & ^ ! ベース", "\"50% & ^ ! ベース\""},
    };
    for (const auto& [argument, quoted] : arguments) EXPECT_EQ(windowsArgument(argument), quoted) << argument;
}

}  // namespace
}  // namespace tabweld::gui
