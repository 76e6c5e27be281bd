// The composed command line: its exact format, the argument list the engine
// gets, that the line the box shows and the one the clipboard takes give a
// POSIX shell back exactly the engine's arguments, and the lines for
// Windows: as the box shows them, and as cmd.exe must be given them.
// (That cmd.exe and the engine's C runtime really give the arguments back
// is tested under Wine.)
#include "command_line.h"
#include "case_name.h"
#include "display_text.h"
#include "path_names.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string_view>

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
    state.baseKeyText = texts[3];
    state.masterKeyText = texts[4];
    state.outputItemsText = texts[5];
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

// Windows: the box shows every argument in plain double quotes, nothing
// escaped; the clipboard's line keeps % and " from cmd.exe and doubles the
// backslashes the C runtime would take as escapes.
struct CmdCase {
    const char* name;
    std::vector<std::string> texts;  // as in CompositionCase
    std::string quoted;              // as the box shows it
    std::string cmd;                 // as the clipboard takes it
};

class CmdCommandLineTest : public ::testing::TestWithParam<CmdCase> {};

TEST_P(CmdCommandLineTest, BoxAndClipboardLines) {
    const CmdCase& c = GetParam();
    const DialogState state = stateOf(c.texts);
    EXPECT_EQ(composeQuotedCommandLine("TABWELD", state), c.quoted);
    EXPECT_EQ(composeCmdCommandLine("TABWELD", state), c.cmd);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CmdCommandLineTest,
    ::testing::Values(
        CmdCase{"Empty", {"", "", "", "", "", "", ""},
                "TABWELD \"\" \"\" \"\" \"()()\" \"[]\"", "TABWELD \"\" \"\" \"\" \"()()\" \"[]\""},
        CmdCase{"PlainPathsAreTheSameInBoth",
                {"C:\\data\\my base.csv", "ベース & (1).csv", "x^y!z.csv", "1,3", "2,1", "B1,M2", leftJoinOption},
                "TABWELD \"C:\\data\\my base.csv\" \"ベース & (1).csv\" \"x^y!z.csv\" \"(1,3)(2,1)\" \"[B1,M2]\" \"-L\"",
                "TABWELD \"C:\\data\\my base.csv\" \"ベース & (1).csv\" \"x^y!z.csv\" \"(1,3)(2,1)\" \"[B1,M2]\" \"-L\""},
        CmdCase{"PercentAndQuoteStandOutside",
                {"50%.csv", "%PATH%", "a\"b", "", "", "", ""},
                "TABWELD \"50%.csv\" \"%PATH%\" \"a\"b\" \"()()\" \"[]\"",
                "TABWELD \"50\"^%\".csv\" ^%\"PATH\"^% \"a\"\\^\"\"b\" \"()()\" \"[]\""},
        CmdCase{"BackslashesBeforeAQuoteAreDoubled",
                {"C:\\dir\\", "a\\\"b", "a\\%b\\", "", "", "", ""},
                "TABWELD \"C:\\dir\\\" \"a\\\"b\" \"a\\%b\\\" \"()()\" \"[]\"",
                "TABWELD \"C:\\dir\\\\\" \"a\"\\\\\\^\"\"b\" \"a\"\\^%\"b\\\\\" \"()()\" \"[]\""}),
    test::caseName);

TEST(CmdWordTest, WordsForCmdExe) {
    const std::pair<std::string, std::string> words[] = {
        {"", "\"\""},
        {"a%", "\"a\"^%"},
        {"a%\\", "\"a\"^%\\"},
        {"%%", "^%^%"},
        {"\"", "\\^\""},
        {"\\\\\"", "\\\\\\\\\\^\""},
    };
    for (const auto& [argument, word] : words) EXPECT_EQ(cmdWord(argument), word) << argument;
}

// cmd.exe as it takes a line typed or pasted at its prompt (default
// settings: delayed expansion off), as far as the clipboard's line needs
// it, and the C runtime of the program it starts. Returns the program's
// arguments after its name, or nothing when cmd.exe would have ended the
// command early (a &, |, < or > outside quotes).
std::optional<std::vector<std::string>> cmdArguments(const std::string& line,
                                                     const std::map<std::string, std::string>& variables) {
    // 1. %NAME% becomes the variable's value where NAME is defined; at the
    //    prompt an undefined one stays as it is, and the scan goes on after
    //    its first %.
    std::string expanded;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::size_t close = line[i] == '%' ? line.find('%', i + 1) : std::string::npos;
        if (close != std::string::npos) {
            const auto found = variables.find(line.substr(i + 1, close - i - 1));
            if (found != variables.end()) {
                expanded += found->second;
                i = close;
                continue;
            }
        }
        expanded += line[i];
    }
    // 2. A double quote starts or ends a quoted run; outside one, ^ is
    //    dropped and the character after it taken as it is (a quote then
    //    starts or ends nothing), and &, |, <, > end the command.
    std::string handed;
    bool quoted = false;
    for (std::size_t i = 0; i < expanded.size(); ++i) {
        const char c = expanded[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '^') {
            if (++i < expanded.size()) handed += expanded[i];
            continue;
        } else if (!quoted && std::string_view("&|<>").find(c) != std::string_view::npos) {
            return std::nullopt;
        }
        handed += c;
    }
    // 3. The C runtime: 2n backslashes before a quote give n and the quote
    //    starts or ends a quoted run, 2n+1 give n and the quote; inside a
    //    quoted run "" is a quote; outside, blanks separate the arguments.
    std::vector<std::string> arguments;
    std::string argument;
    bool inArgument = false;
    quoted = false;
    for (std::size_t i = 0; i < handed.size();) {
        const char c = handed[i];
        if (c == '\\') {
            std::size_t n = 0;
            while (i < handed.size() && handed[i] == '\\') ++n, ++i;
            if (i < handed.size() && handed[i] == '"') {
                argument.append(n / 2, '\\');
                if (n % 2 == 1) {
                    argument += '"';
                    ++i;
                }
            } else {
                argument.append(n, '\\');
            }
            inArgument = true;
        } else if (c == '"') {
            if (quoted && i + 1 < handed.size() && handed[i + 1] == '"') {
                argument += '"';
                i += 2;
            } else {
                quoted = !quoted;
                ++i;
            }
            inArgument = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inArgument) arguments.push_back(argument);
            argument.clear();
            inArgument = false;
            ++i;
        } else {
            argument += c;
            inArgument = true;
            ++i;
        }
    }
    if (inArgument) arguments.push_back(argument);
    if (arguments.empty()) return std::nullopt;
    arguments.erase(arguments.begin());
    return arguments;
}

// Names of every kind, and many made of the characters cmd.exe and the C
// runtime treat specially, go in as the base path: the clipboard's line
// gives the program exactly the arguments, no variable is expanded and
// nothing ends the command. (That real cmd.exe works so is not shown here:
// Wine's, where the Windows tests run, handles ^ otherwise than Windows'.)
TEST(CmdCommandLineTest, CmdExeAndTheRuntimeGiveBackTheArguments) {
    const std::map<std::string, std::string> variables = {{"PATH", "C:\\Windows"}, {"X", "expanded"}};
    std::vector<std::string> names = {"C:\\data\\my base.csv", "50%.csv", "%PATH%.csv", "100%% %X", "%X%%X%",
                                      "a & b ^ c | d (1) <2> !X!.csv", "say \"hi\".csv", "C:\\dir\\",
                                      "a\\\"b", "\\\\server\\share\\\\", "", " ", "ベース 기본.csv"};
    std::mt19937 random(23);
    const std::string alphabet = "ab %\"\\^&|<>!X";
    for (int i = 0; i < 3000; ++i) {
        std::string name;
        for (int length = static_cast<int>(random() % 12); length > 0; --length)
            name += alphabet[random() % alphabet.size()];
        names.push_back(name);
    }
    for (const std::string& name : names) {
        DialogState state = stateOf({name, "m.csv", "o.csv", "1", "2", "B1,M2", leftJoinOption});
        const std::optional<std::vector<std::string>> arguments =
            cmdArguments(composeCmdCommandLine("TABWELD", state), variables);
        ASSERT_TRUE(arguments) << name;
        EXPECT_EQ(*arguments, (std::vector<std::string>{name, "m.csv", "o.csv", "(1)(2)", "[B1,M2]", "-L"}))
            << composeCmdCommandLine("TABWELD", state);
    }
}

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
