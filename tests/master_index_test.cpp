// The master index: storing, finding, duplicates, values in order, values
// shared by several M items, and a table that grows with the records stored.
#include "master_index.h"
#include "master_index_access.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace tabweld {
namespace {

using testing::findRecord;
using testing::insertRecord;

std::vector<std::string> valuesOf(const MasterIndex& index, std::string_view key, size_t count) {
    MasterValues values(nullptr);
    if (!findRecord(index, key, &values)) return {"<none>"};
    std::vector<std::string> out;
    for (size_t i = 0; i < count; ++i) out.emplace_back(values.next());
    return out;
}

TEST(MasterIndexTest, FirstRecordWithAKeyIsTheOneFound) {
    MasterIndex index;
    const std::vector<std::string_view> first = {"120"};
    const std::vector<std::string_view> second = {"150"};
    EXPECT_TRUE(insertRecord(index, "A01", first));
    EXPECT_FALSE(insertRecord(index, "A01", second));
    EXPECT_EQ(valuesOf(index, "A01", 1), std::vector<std::string>{"120"});
    EXPECT_EQ(index.recordCount(), 1u);
}

TEST(MasterIndexTest, KeysCompareByteForByte) {
    MasterIndex index;
    const std::vector<std::string_view> v = {"x"};
    insertRecord(index, "abc", v);
    insertRecord(index, "", v);
    for (std::string_view absent : {"ABC", "abc ", "\"abc\"", "ab", "abcd"}) {
        EXPECT_EQ(valuesOf(index, absent, 1), std::vector<std::string>{"<none>"}) << absent;
    }
    EXPECT_EQ(valuesOf(index, "", 1), std::vector<std::string>{"x"});
}

TEST(MasterIndexTest, ValuesComeBackInOrderWithEmptyAndLongTexts) {
    MasterIndex index;
    const std::string longValue(70000, 'v');  // length needs a three-byte varint
    const std::vector<std::string_view> values = {"", "p", longValue, "\x82\xa0"};
    insertRecord(index, "k", values);
    EXPECT_EQ(valuesOf(index, "k", 4), (std::vector<std::string>{"", "p", longValue, "\x82\xa0"}));
}

// The empty values at the end of a record are not stored (a master column
// beyond the record's last field costs nothing but the count), and read back
// as empty texts; empty values before a value that is not are kept.
TEST(MasterIndexTest, EmptyValuesAtTheEndCostNothing) {
    struct Case {
        std::vector<std::string_view> values;
        std::vector<std::string_view> stored;  // what takes the same bytes
    };
    const Case cases[] = {
        {{"a", "", ""}, {"a"}},
        {{"", "", ""}, {}},
        {{"", "b", ""}, {"", "b"}},
    };
    for (const Case& c : cases) {
        MasterIndex index;
        insertRecord(index, "k", c.values);
        MasterIndex trimmed;
        insertRecord(trimmed, "k", c.stored);
        EXPECT_EQ(index.storedBytes(), trimmed.storedBytes()) << c.values.size() << " values, " << c.stored.size();
        const std::vector<std::string> expected(c.values.begin(), c.values.end());
        EXPECT_EQ(valuesOf(index, "k", c.values.size()), expected);
        EXPECT_EQ(valuesOf(trimmed, "k", c.values.size()), expected);
    }
}

// No record (a left join's base record without a match): every value is
// empty, in order or through the items' mapping, and nothing is read.
TEST(MasterIndexTest, ValuesOfNoRecordAreEmpty) {
    MasterIndex index;
    index.setItemValues({1, 0, 1});
    std::vector<std::string_view> scratch;
    MasterValues mapped = index.valuesAt(nullptr, &scratch);
    MasterValues plain(nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mapped.next(), "");
        EXPECT_EQ(plain.next(), "");
    }
    EXPECT_TRUE(scratch.empty());
}

// Records packed apart from their insertion (as the master load's workers
// pack them) are stored and found as records inserted with their texts: the
// first of a key wins, values come back in order, and a walk over packed
// records one after the other lands on each record's start. Enough records
// for the table to grow while they are inserted.
TEST(MasterIndexTest, PackedRecordsStoredAsInsertedOnes) {
    const std::string longValue(70000, 'v');
    std::vector<std::string> keys;
    for (int i = 0; i < 5000; ++i) keys.push_back(std::string(1, 'K').append(std::to_string(i % 3000)));
    std::string packed;
    MasterIndex direct;
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string number = std::to_string(i);
        const std::vector<std::string_view> values = {number, "", i == 7 ? std::string_view(longValue) : "x"};
        const size_t start = packed.size();
        packed.resize(start + MasterIndex::packedSize(keys[i], values));
        const char* end = MasterIndex::packRecord(packed.data() + start, keys[i], values);
        EXPECT_EQ(end, packed.data() + packed.size());
        insertRecord(direct, keys[i], values);
    }
    MasterIndex index;
    const char* p = packed.data();
    size_t stored = 0;
    for (const std::string& k : keys) stored += index.insertPackedRecord(p, MasterIndex::keyHash(k), &p) ? 1 : 0;
    EXPECT_EQ(p, packed.data() + packed.size());
    EXPECT_EQ(stored, 3000u);
    EXPECT_EQ(index.recordCount(), 3000u);
    EXPECT_EQ(index.storedBytes(), direct.storedBytes());
    EXPECT_EQ(valuesOf(index, "K7", 3), (std::vector<std::string>{"7", "", longValue}));
    EXPECT_EQ(valuesOf(index, "K2999", 3), (std::vector<std::string>{"2999", "", "x"}));
    EXPECT_EQ(valuesOf(index, "K3000", 3), std::vector<std::string>{"<none>"});
}

TEST(MasterIndexTest, ManyKeysThatLookAlikeAllFound) {
    MasterIndex index;
    std::vector<std::string> keys;
    for (int i = 0; i < 200000; ++i) keys.push_back(std::to_string(100000 + i));
    for (const std::string& k : keys) {
        const std::vector<std::string_view> v = {k};
        ASSERT_TRUE(insertRecord(index, k, v));
    }
    EXPECT_EQ(index.recordCount(), keys.size());
    for (const std::string& k : keys) ASSERT_EQ(valuesOf(index, k, 1), std::vector<std::string>{k});
    EXPECT_EQ(valuesOf(index, "99999", 1), std::vector<std::string>{"<none>"});
}

// Records over many arena chunks, each chunk after the first made ready
// ahead on another thread, and between them a record larger than a chunk,
// which gets a chunk of its own: every value comes back whole.
TEST(MasterIndexTest, RecordsOverManyChunksAllFoundWhole) {
    MasterIndex index;
    const std::string huge(5u << 20, 'h');
    auto valueOf = [&](int i) {
        if (i == 150000) return huge;
        std::string value = std::to_string(static_cast<uint64_t>(i) * 7919);
        value.append(" padded to a length of its own");
        return value;
    };
    auto keyOf = [](int i) { return std::string("K").append(std::to_string(i)); };
    size_t packed = 0;
    for (int i = 0; i < 300000; ++i) {
        const std::string key = keyOf(i);
        const std::string value = valueOf(i);
        const std::vector<std::string_view> v = {value};
        ASSERT_TRUE(insertRecord(index, key, v));
        packed += MasterIndex::packedSize(key, v);
    }
    EXPECT_EQ(index.storedBytes(), packed);
    EXPECT_GT(packed, 3 * (size_t{4} << 20));
    for (int i = 0; i < 300000; ++i) ASSERT_EQ(valuesOf(index, keyOf(i), 1)[0], valueOf(i)) << i;
    index.fitTable();
    EXPECT_EQ(valuesOf(index, "K299999", 1)[0], valueOf(299999));
}

// When the next arena chunk is made ready ahead: once the last chunk is more
// than half full, unless the records the caller expects still to come fit in
// it. Whether or not one was made ready, the records that then overflow the
// chunk are all found.
struct SpareCase {
    const char* name;
    size_t expected;  // records, as told before the first one
    bool spareMade;   // once the chunk is more than half full
};

void PrintTo(const SpareCase& c, std::ostream* os) { *os << c.name; }

const SpareCase kSpareCases[] = {
    {"NoExpectation", 0, true},
    {"RestFitsInTheChunk", 90000, false},
    {"RestOutgrowsTheChunk", 200000, true},
    {"ExpectationAlreadyPassed", 50000, false},
};

class MasterIndexSpareTest : public ::testing::TestWithParam<SpareCase> {};

TEST_P(MasterIndexSpareTest, SpareMadeOnlyWhenTheRecordsToComeNeedIt) {
    const SpareCase& c = GetParam();
    MasterIndex index;
    index.expectRecords(c.expected);
    // About 36 bytes a record: 80,000 fill more than half of a 4 MiB chunk,
    // and 90,000 fit in it; 140,000 do not.
    auto keyOf = [](size_t i) { return std::string("K").append(std::to_string(1000000 + i)); };
    const std::string value = "a value of twenty-five b";
    auto insertUpTo = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            ASSERT_TRUE(insertRecord(index, keyOf(i), std::vector<std::string_view>{value}));
        }
    };
    insertUpTo(0, 50000);
    EXPECT_FALSE(index.spareChunkPending()) << "before half of the chunk";
    insertUpTo(50000, 80000);
    ASSERT_GT(index.storedBytes(), size_t{2} << 20);
    EXPECT_EQ(index.spareChunkPending(), c.spareMade);
    insertUpTo(80000, 140000);
    ASSERT_GT(index.storedBytes(), size_t{4} << 20);
    index.fitTable();
    EXPECT_FALSE(index.spareChunkPending());
    for (size_t i = 0; i < 140000; ++i) ASSERT_EQ(valuesOf(index, keyOf(i), 1)[0], value) << i;
}

INSTANTIATE_TEST_SUITE_P(Expectations, MasterIndexSpareTest, ::testing::ValuesIn(kSpareCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MasterIndexTest, ItemsSharingColumnsTakeTheirStoredValue) {
    MasterIndex index;
    // Stored: a and b (the empty text after them is not); the five M items
    // take b, a, b, "", b.
    index.setItemValues({1, 0, 1, 2, 1});
    const std::vector<std::string_view> values = {"a", "b", ""};
    insertRecord(index, "k", values);
    insertRecord(index, "other", std::vector<std::string_view>{"x", "y", "z"});
    EXPECT_EQ(valuesOf(index, "k", 5), (std::vector<std::string>{"b", "a", "b", "", "b"}));
    EXPECT_EQ(valuesOf(index, "other", 5), (std::vector<std::string>{"y", "x", "y", "z", "y"}));
}

// How the table grows as records come, with no expectation or with one that
// is right, far too high or far too low.
struct GrowthCase {
    const char* name;
    size_t expected;  // as told before the first record
    // Room (in records, at the table's highest load) for at most this many
    // times the records stored.
    double roomPerRecord;
};

void PrintTo(const GrowthCase& c, std::ostream* os) { *os << c.name; }

constexpr size_t kGrowthRecords = 60000;

const GrowthCase kGrowthCases[] = {
    {"NoExpectation", 0, 2.0},
    {"RightExpectation", kGrowthRecords, 4.5},
    {"ExpectationFarTooHigh", 1000 * kGrowthRecords, 4.5},
    {"ExpectationTooLow", kGrowthRecords / 10, 4.5},
};

class MasterIndexGrowthTest : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(MasterIndexGrowthTest, RoomFollowsTheRecordsStored) {
    const GrowthCase& c = GetParam();
    MasterIndex index;
    index.expectRecords(c.expected);
    for (size_t i = 0; i < kGrowthRecords; ++i) {
        const std::string key = "key" + std::to_string(i);
        ASSERT_TRUE(insertRecord(index, key, std::vector<std::string_view>{key}));
        // A duplicate is not stored and takes no room.
        ASSERT_FALSE(insertRecord(index, key, std::vector<std::string_view>{"dup"}));
        const double room = MasterIndex::highestLoad(index.slotCount()) * static_cast<double>(index.slotCount());
        ASSERT_LE(room, std::max(819.2, c.roomPerRecord * static_cast<double>(i + 1) + 1)) << i + 1 << " records";
        ASSERT_GT(room, static_cast<double>(i)) << i + 1 << " records";
    }
    index.fitTable();
    EXPECT_LE(index.slotCount(), 2 * kGrowthRecords * 10 / 8);
    for (size_t i = 0; i < kGrowthRecords; ++i) {
        const std::string key = "key" + std::to_string(i);
        ASSERT_EQ(valuesOf(index, key, 1), std::vector<std::string>{key});
    }
}

INSTANTIATE_TEST_SUITE_P(Expectations, MasterIndexGrowthTest, ::testing::ValuesIn(kGrowthCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The memory of the index (its table and the bytes stored) stays within
// 1.3 times the bytes of the keys and values kept plus 10 bytes a record,
// plus a fixed allowance, at every size the table takes on its way: for a
// master of many short keys read from a pipe (no expectation) and for a
// file whose size promises far more records than come (its first records
// are short, the rest long).
struct BudgetCase {
    const char* name;
    size_t expected;  // as told before the first record
};

void PrintTo(const BudgetCase& c, std::ostream* os) { *os << c.name; }

constexpr size_t kBudgetRecords = 5000000;

const BudgetCase kBudgetCases[] = {
    {"NoExpectation", 0},
    {"ExpectationFourTimesTooHigh", 4 * kBudgetRecords},
};

class MasterIndexBudgetTest : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(MasterIndexBudgetTest, TableAndRecordsWithinTheBound) {
    MasterIndex index;
    index.expectRecords(GetParam().expected);
    const std::vector<std::string_view> none;
    char key[16];
    size_t keptBytes = 0;
    size_t slots = 0;
    auto withinBound = [&](size_t records) {
        const double taken = static_cast<double>(index.slotCount() * sizeof(uint64_t) + index.storedBytes());
        const double bound = 1.3 * static_cast<double>(keptBytes + 10 * records) + (16 << 20);
        EXPECT_LE(taken, bound) << records << " records in " << index.slotCount() << " slots";
        return taken <= bound;
    };
    for (size_t i = 0; i < kBudgetRecords; ++i) {
        const int length = std::snprintf(key, sizeof key, "%09zu", i * 7919 % 1000000000);
        ASSERT_TRUE(insertRecord(index, std::string_view(key, static_cast<size_t>(length)), none));
        keptBytes += static_cast<size_t>(length);
        if (index.slotCount() != slots) {
            slots = index.slotCount();
            ASSERT_TRUE(withinBound(i + 1));
        }
    }
    EXPECT_TRUE(withinBound(kBudgetRecords));
    index.fitTable();
    for (size_t i = 0; i < kBudgetRecords; i += 997) {
        const int length = std::snprintf(key, sizeof key, "%09zu", i * 7919 % 1000000000);
        ASSERT_EQ(valuesOf(index, std::string_view(key, static_cast<size_t>(length)), 0).size(), 0u) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Expectations, MasterIndexBudgetTest, ::testing::ValuesIn(kBudgetCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MasterIndexTest, FittedTableStillFindsEveryRecord) {
    MasterIndex index;
    index.expectRecords(400000);  // far more than come
    for (int i = 0; i < 50000; ++i) insertRecord(index, std::to_string(i), std::vector<std::string_view>{});
    const size_t before = index.slotCount();
    index.fitTable();
    EXPECT_LT(index.slotCount(), before);
    EXPECT_GE(index.slotCount(), 50000u * 10 / 8);
    for (int i = 0; i < 50000; ++i) ASSERT_EQ(valuesOf(index, std::to_string(i), 0).size(), 0u) << i;
    EXPECT_EQ(valuesOf(index, "50000", 0), std::vector<std::string>{"<none>"});
}

// A table of many megabytes, whose fresh pages are mapped in on two threads
// before its records are placed: every record is found after each rebuild.
TEST(MasterIndexTest, LargeTableFindsEveryRecord) {
    MasterIndex index;
    constexpr int kRecords = 1500000;
    index.expectRecords(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        ASSERT_TRUE(insertRecord(index, std::to_string(i), std::vector<std::string_view>{}));
    }
    EXPECT_GE(index.slotCount() * sizeof(uint64_t), size_t{8} << 20);
    for (int i = 0; i < kRecords; ++i) ASSERT_EQ(valuesOf(index, std::to_string(i), 0).size(), 0u) << i;
    EXPECT_EQ(valuesOf(index, std::to_string(kRecords), 0), std::vector<std::string>{"<none>"});
}

TEST(MasterIndexTest, ClearEmptiesTheIndex) {
    MasterIndex index;
    const std::vector<std::string_view> none;
    insertRecord(index, "k", none);
    index.clearMasterIndex();
    EXPECT_EQ(index.recordCount(), 0u);
    EXPECT_EQ(valuesOf(index, "k", 0), std::vector<std::string>{"<none>"});
    EXPECT_TRUE(insertRecord(index, "k", none));
}

}  // namespace
}  // namespace tabweld
