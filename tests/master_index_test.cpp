// The master index: storing, finding, duplicates, values in order.
#include "master_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tabweld {
namespace {

std::vector<std::string> valuesOf(const MasterIndex& index, std::string_view key, size_t count) {
    MasterValues values(nullptr);
    if (!index.findMasterRecord(key, &values)) return {"<none>"};
    std::vector<std::string> out;
    for (size_t i = 0; i < count; ++i) out.emplace_back(values.next());
    return out;
}

TEST(MasterIndexTest, FirstRecordWithAKeyIsTheOneFound) {
    MasterIndex index;
    const std::vector<std::string_view> first = {"120"};
    const std::vector<std::string_view> second = {"150"};
    EXPECT_TRUE(index.insertMasterRecord("A01", first));
    EXPECT_FALSE(index.insertMasterRecord("A01", second));
    EXPECT_EQ(valuesOf(index, "A01", 1), std::vector<std::string>{"120"});
    EXPECT_EQ(index.recordCount(), 1u);
}

TEST(MasterIndexTest, KeysCompareByteForByte) {
    MasterIndex index;
    const std::vector<std::string_view> v = {"x"};
    index.insertMasterRecord("abc", v);
    index.insertMasterRecord("", v);
    for (std::string_view absent : {"ABC", "abc ", "\"abc\"", "ab", "abcd"}) {
        EXPECT_EQ(valuesOf(index, absent, 1), std::vector<std::string>{"<none>"}) << absent;
    }
    EXPECT_EQ(valuesOf(index, "", 1), std::vector<std::string>{"x"});
}

TEST(MasterIndexTest, ValuesComeBackInOrderWithEmptyAndLongTexts) {
    MasterIndex index;
    const std::string longValue(70000, 'v');  // length needs a three-byte varint
    const std::vector<std::string_view> values = {"", "p", longValue, "\x82\xa0"};
    index.insertMasterRecord("k", values);
    EXPECT_EQ(valuesOf(index, "k", 4), (std::vector<std::string>{"", "p", longValue, "\x82\xa0"}));
}

TEST(MasterIndexTest, ManyKeysThatLookAlikeAllFound) {
    MasterIndex index;
    std::vector<std::string> keys;
    for (int i = 0; i < 200000; ++i) keys.push_back(std::to_string(100000 + i));
    for (const std::string& k : keys) {
        const std::vector<std::string_view> v = {k};
        ASSERT_TRUE(index.insertMasterRecord(k, v));
    }
    EXPECT_EQ(index.recordCount(), keys.size());
    for (const std::string& k : keys) ASSERT_EQ(valuesOf(index, k, 1), std::vector<std::string>{k});
    EXPECT_EQ(valuesOf(index, "99999", 1), std::vector<std::string>{"<none>"});
}

TEST(MasterIndexTest, ClearEmptiesTheIndex) {
    MasterIndex index;
    const std::vector<std::string_view> none;
    index.insertMasterRecord("k", none);
    index.clearMasterIndex();
    EXPECT_EQ(index.recordCount(), 0u);
    EXPECT_EQ(valuesOf(index, "k", 0), std::vector<std::string>{"<none>"});
    EXPECT_TRUE(index.insertMasterRecord("k", none));
}

}  // namespace
}  // namespace tabweld
