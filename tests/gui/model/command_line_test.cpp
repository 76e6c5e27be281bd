// The composed command line: its exact format, the argument list the engine
// gets, and that the line the box shows and the one the clipboard takes give
// a POSIX shell back exactly the engine's arguments.
#include "command_line.h"
#include "case_name.h"
#include "display_text.h"
#include "path_names.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace tabweld::gui {
namespace {

struct CompositionCase {
    const char* name;
    std::vector<std::string> texts;  // base, master, output, keys b, keys m, items, option
    std::string line;
};

DialogState stateOf(const std::vector<std::string>& texts) {
    DialogState state;
    state.basePath = texts[0];
    state.masterPath = texts[1];
    state.outputPath = texts[2];
    state.baseKeySpec = texts[3];
    state.masterKeySpec = texts[4];
    state.outputSpec = texts[5];
    state.joinOption = texts[6];
    return state;
}

class CommandLineCompositionTest : public ::testing::TestWithParam<CompositionCase> {};

TEST_P(CommandLineCompositionTest, LineAndArguments) {
    const CompositionCase& c = GetParam();
    const DialogState state = stateOf(c.texts);
    EXPECT_EQ(composeCommandLineText("TABWELD", state), c.line);
    // The argument list carries the same texts, unquoted, with -L last.
    std::vector<std::string> expected{c.texts[0], c.texts[1], c.texts[2],
                                      "(" + c.texts[3] + ")(" + c.texts[4] + ")",
                                      "[" + c.texts[5] + "]"};
    if (!c.texts[6].empty()) expected.push_back("-L");
    EXPECT_EQ(engineArguments(state), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineCompositionTest,
    ::testing::Values(
        CompositionCase{"Empty", {"", "", "", "", "", "", ""}, "TABWELD \"\" \"\" \"\" \"()()\" \"[]\""},
        CompositionCase{"KeysAndItems", {"b.csv", "m.csv", "o.csv", "1,3", "2,1", "B1,M2", ""},
                        "TABWELD \"b.csv\" \"m.csv\" \"o.csv\" \"(1,3)(2,1)\" \"[B1,M2]\""},
        CompositionCase{"LeftJoin", {"b", "m", "o", "1", "2", "B1", leftJoinOption},
                        "TABWELD \"b\" \"m\" \"o\" \"(1)(2)\" \"[B1]\" \"-L\""},
        CompositionCase{"BlanksAndJapaneseStayInDoubleQuotes",
                        {"my base.csv", "ベース (1).csv", "o'k; *.csv", "", "", "", ""},
                        "TABWELD \"my base.csv\" \"ベース (1).csv\" \"o'k; *.csv\" \"()()\" \"[]\""},
        CompositionCase{"WhatDoubleQuotesCannotHoldGoesIntoSingleQuotes",
                        {"a\"b.csv", "$HOME`x`", "it's \\ here", "", "", "", ""},
                        "TABWELD 'a\"b.csv' '$HOME`x`' 'it'\\''s \\ here' \"()()\" \"[]\""},
        CompositionCase{"LineBreak", {"two\nlines", "b", "o", "", "", "", ""},
                        "TABWELD 'two\nlines' \"b\" \"o\" \"()()\" \"[]\""}),
    test::caseName);

// Runs `line` with sh in `dir`, TABWELD being a function that prints each
// argument ended by a zero byte.
std::vector<std::string> shellArguments(const std::string& line, const tabweld::testing::ScratchDir& dir) {
    tabweld::testing::writeFile(dir.path("pasted.sh"),
                                "TABWELD() { for a in \"$@\"; do printf '%s\\0' \"$a\"; done; }\n" +
                                    line + "\n");
    const std::string command = "cd '" + dir.path() + "' && /bin/sh pasted.sh";
    FILE* shell = ::popen(command.c_str(), "r");
    if (!shell) return {};
    std::string output;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, shell)) > 0;) output.append(buffer, got);
    ::pclose(shell);
    std::vector<std::string> arguments;
    for (std::size_t start = 0, end; (end = output.find('\0', start)) != std::string::npos; start = end + 1)
        arguments.push_back(output.substr(start, end - start));
    return arguments;
}

// Every name is handed as the base path, with an output path that would run
// commands if it were split: the box's line (decoded as the box shows it)
// gives back the arguments as shown, the clipboard's line the arguments'
// own bytes, and nothing runs.
class ShellRoundTripTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ShellRoundTripTest, ShellGivesBackTheArguments) {
    tabweld::testing::ScratchDir dir;
    const std::string name = GetParam();
    DialogState state = stateOf({name, "m.csv", "o u\"t $(touch X) `id`.csv", "1", "2", "B1,M2", leftJoinOption});
    const std::vector<std::string> exact{name, "m.csv", "o u\"t $(touch X) `id`.csv", "(1)(2)", "[B1,M2]", "-L"};
    std::vector<std::string> shown = exact;
    shown[0] = displayPath(name);
    EXPECT_EQ(shellArguments(composeDisplayedCommandLine("TABWELD", state), dir), shown);
    EXPECT_EQ(shellArguments(composeUtf8CommandLine("TABWELD", state), dir), exact);
    EXPECT_TRUE(isUtf8(composeUtf8CommandLine("TABWELD", state)) || name.back() == '\n');
    EXPECT_FALSE(tabweld::testing::exists(dir.path("X")));
}

INSTANTIATE_TEST_SUITE_P(
    Names, ShellRoundTripTest,
    ::testing::Values("/data/base.csv", "", "  my  base .csv ", "say \"hi\".csv", "it's 'x'.csv",
                      "$(touch X).csv", "`touch X`.csv", "$HOME ${PATH} $1.csv", "a\\b\\\\c\\",
                      "one\ntwo\n", "!! !x *.csv ? [ab] ~ #", "a;touch X|b&c>d<e", "-L",
                      "ベース \"1\".csv", "\x83\x5C\x83\x74\x83\x67.csv", "\x83\x78\x81\x5B'\x83\x58.csv",
                      "-out\xFF\xFE%s%%.csv"));

}  // namespace
}  // namespace tabweld::gui
