// Console texts: every code page 932 constant is the conversion of its UTF-8
// text, the texts' shape, and the choice of the console's encoding.
#include "messages.h"

#include <gtest/gtest.h>

#include <string>

#include "console.h"
#include "console_text.h"
#include "locale_name.h"

namespace tabweld {
namespace {

// The conversion and line feed tests walk this list, so a Message left out of it passes through
// neither of them.
constexpr Message kAllMessages[] = {
    Message::kJoinKeysWrong,    Message::kOutputItemsWrong, Message::kBaseOpenFailed,
    Message::kMasterOpenFailed, Message::kOutputOpenFailed, Message::kOutputSameAsInput,
    Message::kOutputIsConsole,  Message::kMasterNotCsv,     Message::kBaseNotCsv,       Message::kMasterReadFailed,
    Message::kBaseReadFailed,   Message::kOutputWriteFailed, Message::kNoMemory,
    Message::kUsage,            Message::kInputCountLabel,  Message::kMasterCountLabel,
    Message::kOutputCountLabel, Message::kProgressMaster,   Message::kProgressJoin,
};

// The bytes as a C++ string literal of hex escapes, to paste into the
// message table when a text was edited.
std::string asLiteral(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out = "\"";
    // The loop variable is unsigned because a plain char may be signed: a byte such as 0x97 would
    // then be negative, and its shift would index before the digits. As unsigned it gives
    // digits[9] and digits[7], written as \x97.
    for (unsigned char c : bytes) {
        out += "\\x";
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    // Every byte is escaped, ASCII ones too. A hex escape in C++ runs on over all hex digits that
    // follow, so a plain "a" after \x82 would be read as part of that escape.
    return out + "\"";
}

TEST(MessagesTest, EveryCp932ConstantIsTheConversionOfItsText) {
    for (Message m : kAllMessages) {
        // Without this check a message with neither text nor bytes could pass, as two empty
        // strings compare equal.
        ASSERT_FALSE(messageText(m).empty()) << static_cast<int>(m);
        const std::string expected = testing::cp932(messageText(m));
        // EXPECT rather than ASSERT lets the loop go on, so one run prints the literal for each
        // message that differs.
        EXPECT_EQ(std::string(messageBytes(m)), expected)
            << "message " << static_cast<int>(m) << " should be " << asLiteral(expected);
    }
}

// Bytes written out by hand, so this check does not lean on the conversion helper: eleven
// characters of two bytes each, then a line feed of one byte.
TEST(MessagesTest, KnownBytes) {
    EXPECT_EQ(messageBytes(Message::kNoMemory),
              "\x97\xcc\x88\xe6\x82\xf0\x8e\xe6\x93\xbe\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x81\x42\n");
    EXPECT_EQ(messageText(Message::kNoMemory), "領域を取得できません。\n");
}

TEST(MessagesTest, OnlyTheMemoryMessageAndUsageEndInLineFeed) {
    for (Message m : kAllMessages) {
        // back() needs a text that is not empty.
        const bool lineFeed = messageText(m).back() == '\n';
        EXPECT_EQ(lineFeed, m == Message::kNoMemory || m == Message::kUsage) << static_cast<int>(m);
    }
}

TEST(MessagesTest, UsageEndsWithExampleLine) {
    const std::string usage(messageBytes(Message::kUsage));
    // The ">" also ends the escape before it; a hex digit in that place would be drawn into \xe1.
    const std::string last = "\x97\xe1> TABWELD \"BASE.CSV\" \"MAST.CSV\" \"OUT.CSV\" \"(1)(2)\" \"[B1,B2,M3,B3]\" \"-L\"\n";
    // A shorter usage text must stop the test here: the unsigned subtraction below would wrap
    // round and substr would throw.
    ASSERT_GE(usage.size(), last.size());
    EXPECT_EQ(usage.substr(usage.size() - last.size()), last);
}

TEST(MessagesTest, MessageForPicksTheEncoding) {
    EXPECT_EQ(messageFor(Message::kBaseNotCsv, ConsoleEncoding::kUtf8), messageText(Message::kBaseNotCsv));
    EXPECT_EQ(messageFor(Message::kBaseNotCsv, ConsoleEncoding::kCp932), messageBytes(Message::kBaseNotCsv));
}

struct EncodingCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    const char* variable;
    bool terminal;
    const char* codeset;
    ConsoleEncoding expected;
};

class ConsoleEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(ConsoleEncodingTest, Chooses) {
    const EncodingCase& c = GetParam();
    EXPECT_EQ(consoleEncodingFor(c.variable, c.terminal, c.codeset), c.expected);
}

// A recognised variable decides alone, whatever the terminal and codeset. A null, empty or unknown
// one leaves the choice to them, and UTF-8 then takes both a terminal and a UTF-8 codeset:
// "LATIN1" on a UTF-8 terminal gives kUtf8, while "" through a pipe gives kCp932.
constexpr EncodingCase kEncodingCases[] = {
    {"Utf8Terminal", nullptr, true, "UTF-8", ConsoleEncoding::kUtf8},
    {"Utf8TerminalLowerCase", nullptr, true, "utf8", ConsoleEncoding::kUtf8},
    {"EucTerminal", nullptr, true, "EUC-JP", ConsoleEncoding::kCp932},
    {"TerminalWithoutLocale", nullptr, true, nullptr, ConsoleEncoding::kCp932},
    {"PipeUnderUtf8Locale", nullptr, false, "UTF-8", ConsoleEncoding::kCp932},
    {"VariableUtf8ThroughPipe", "UTF-8", false, nullptr, ConsoleEncoding::kUtf8},
    {"VariableCp932OnUtf8Terminal", "CP932", true, "UTF-8", ConsoleEncoding::kCp932},
    {"VariableInLowerCase", "utf-8", false, nullptr, ConsoleEncoding::kUtf8},
    {"UnknownVariableIgnored", "LATIN1", true, "UTF-8", ConsoleEncoding::kUtf8},
    {"EmptyVariableIgnored", "", false, "UTF-8", ConsoleEncoding::kCp932},
};

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleEncodingTest, ::testing::ValuesIn(kEncodingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether a terminal's locale is UTF-8, read from the variables' text.
struct LocaleCase {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    bool utf8;
};

TEST(LocaleNameTest, FirstVariableSetNamesTheCharacterSet) {
    // The first variable that is neither null nor empty decides, in the order of the fields, even
    // when a later one names UTF-8: "C" before "ja_JP.UTF-8" gives false, but two empty texts
    // before it give true.
    const LocaleCase cases[] = {
        {"ja_JP.UTF-8", nullptr, nullptr, true}, {nullptr, nullptr, "C.UTF-8", true},
        {nullptr, nullptr, "en_US.utf8", true},  {nullptr, nullptr, "JA_JP.Utf-8", true},
        {nullptr, nullptr, "ja_JP.SJIS", false}, {nullptr, nullptr, "ja_JP.eucJP", false},
        {nullptr, nullptr, "C", false},          {nullptr, nullptr, "POSIX", false},
        {nullptr, nullptr, nullptr, false},      {"C", nullptr, "ja_JP.UTF-8", false},
        {nullptr, "C", "ja_JP.UTF-8", false},    {"", "", "ja_JP.UTF-8", true},
        {nullptr, "ja_JP.UTF-8", "C", true},     {nullptr, nullptr, "utf", false},
    };
    for (const LocaleCase& c : cases) {
        // Null is printed as "-", since streaming a null char pointer is undefined; an empty
        // variable prints as nothing, which keeps the two apart in a failure.
        EXPECT_EQ(localeNamesUtf8(localeVariable(c.lcAll, c.lcCtype, c.lang)), c.utf8)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " " << (c.lang ? c.lang : "-");
    }
}

}  // namespace
}  // namespace tabweld
