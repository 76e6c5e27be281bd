// Console texts: their code page 932 bytes.
#include "messages.h"

#include <gtest/gtest.h>

namespace tabweld {
namespace {

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

TEST(MessagesTest, BytesAreCodePage932) {
    EXPECT_EQ(hex(messageBytes(Message::kNoMemory)), "97cc88e682f08ee693be82c582ab82dc82b982f181420a");
    EXPECT_EQ(hex(messageBytes(Message::kMasterNotCsv)),
              "837d8358835e837483408343838b82aa826282728275837483408343838b82c582cd82a082e882dc82b982f1");
}

TEST(MessagesTest, EveryTextConverts) {
    for (int m = static_cast<int>(Message::kJoinKeysWrong); m <= static_cast<int>(Message::kOutputCountLabel);
         ++m) {
        const auto id = static_cast<Message>(m);
        EXPECT_FALSE(messageText(id).empty()) << m;
        EXPECT_FALSE(messageBytes(id).empty()) << m;
    }
}

TEST(MessagesTest, UsageEndsWithExampleLine) {
    const std::string usage = messageBytes(Message::kUsage);
    const std::string last = "\x97\xe1> TABWELD \"BASE.CSV\" \"MAST.CSV\" \"OUT.CSV\" \"(1)(2)\" \"[B1,B2,M3,B3]\" \"-L\"\n";
    ASSERT_GE(usage.size(), last.size());
    EXPECT_EQ(usage.substr(usage.size() - last.size()), last);
}

TEST(MessagesTest, ConversionRejectsCharactersOutsideTheCodePage) {
    EXPECT_THROW(toCp932("\xF0\x9F\x98\x80"), std::runtime_error);
}

}  // namespace
}  // namespace tabweld
