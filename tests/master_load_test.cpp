// The master load: what it stores, counts and prints, run with one and with
// three threads and with blocks of 1 MiB and of a few bytes, so that records
// straddle blocks and blocks finish out of order; the table that it leaves
// follows the records stored, whatever the file's size promised; and a
// master column that many M items name is stored once, each item still
// taking its column's value.
#include "master_load.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "console_capture.h"
#include "master_index_access.h"
#include "memory_file.h"
#include "pass_configs.h"
#include "messages.h"
#include "output_record.h"

namespace tabweld {
namespace {

using testing::captureStdout;
using testing::findRecord;
using testing::MemoryFile;

using testing::PassConfig;
constexpr const auto& kConfigs = testing::kPassConfigs;

struct Loaded {
    int status = 0;
    uint64_t masterCount = 0;
    std::string console;
};

Loaded load(const std::string& master, const std::string& keys, const std::string& items, uint64_t sizeHint,
            MasterIndex& index, JoinRequest& request, const PassConfig& config = kConfigs[0]) {
    EXPECT_EQ(parseJoinKeys(keys, &request), 0);
    EXPECT_EQ(parseOutputItems(items, &request), 0);
    const MemoryFile file(master);
    Loaded r;
    r.status = captureStdout(
        [&] {
            return loadMaster(file.fd(), request, index, &r.masterCount, config.threads, sizeHint, config.blockBytes);
        },
        &r.console);
    return r;
}

Loaded load(const std::string& master, const std::string& items, uint64_t sizeHint, MasterIndex& index,
            JoinRequest& request, const PassConfig& config = kConfigs[0]) {
    return load(master, "(1)(1)", items, sizeHint, index, request, config);
}

// A lookup after the load: the key, and the values of the M items in item
// order joined by "|", or none when no record has the key.
struct Lookup {
    std::string key;
    std::optional<std::string> values;
};

struct LoadCase {
    const char* name;
    std::string master;
    std::string keys;
    std::string items;
    std::optional<Message> failure;  // none: the load succeeds
    uint64_t masterCount;
    size_t stored;  // records in the index: the first of each key
    std::vector<Lookup> lookups;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

using namespace std::string_literals;

// `count` records "K<i>,<i>", i from 0, and one more with the key K0000.
std::string numbered(size_t count) {
    std::string text;
    char line[32];
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(line, sizeof line, "K%04zu,%zu\r\n", i, i);
        text += line;
    }
    return text + "K0000,again\r\n";
}

// "[M2,M3,...,M<last>]"
std::string columnsUpTo(size_t last) {
    std::string text = "[";
    for (size_t c = 2; c <= last; ++c) text += (c == 2 ? "M" : ",M") + std::to_string(c);
    return text + "]";
}

// "(1,1,...,1)(1,1,...,1)": a key of `times` copies of field 1.
std::string repeatedKey(size_t times) {
    std::string group = "(1";
    for (size_t i = 1; i < times; ++i) group += ",1";
    group += ")";
    return group + group;
}

// `times` copies of text.
std::string copies(const std::string& text, size_t times) {
    std::string all;
    for (size_t i = 0; i < times; ++i) all += text;
    return all;
}

const LoadCase kLoadCases[] = {
    {"WorkedExample", "id,code,price,maker\r\n1,A01,120,K1\r\n2,B02\r\n3,A01,150,K3\r\n", "(1)(2)",
     "[B1,B2,M3,B3]", std::nullopt, 4, 3,
     {{"code", "price"}, {"A01", "120"}, {"B02", ""}, {"1", std::nullopt}}},
    {"EmptyFile", "", "(1)(1)", "[M2]", std::nullopt, 0, 0, {{"", std::nullopt}}},
    // Records longer than a tiny block, and records of several lines.
    {"RecordsSpanningBlocksAndLines", "a key longer than a block,1\r\na\nb,2\r\nc\n\nd,3\r\n", "(1)(1)", "[M2]",
     std::nullopt, 3, 3, {{"a key longer than a block", "1"}, {"a\nb", "2"}, {"c\n\nd", "3"}, {"a", std::nullopt}}},
    // The NUL drops the rest of its line, CR LF included: the reader
    // assembles "a\nb,V" outside the block's bytes.
    {"NulJoinedRecordIsAssembled", "a\n\0x\r\nb,V\r\nc,W\r\n"s, "(1)(1)", "[M2]", std::nullopt, 2, 2,
     {{"a\nb", "V"}, {"c", "W"}, {"a", std::nullopt}}},
    {"NulJoinedRecordWithTwoColumnKey", "p,q\n\0x\r\nr,V\r\ns,t,W\r\n"s, "(1,2)(1,2)", "[M3,M1]", std::nullopt, 2,
     2, {{"pq\nr", "V|p"}, {"st", "W|s"}, {"p", std::nullopt}}},
    {"DuplicatesAcrossBlocksFirstWins", "A,1\r\nB,2\r\nA,3\r\nB,4\r\n,5\r\n,6\r\nA,7\r\n", "(1)(1)", "[M2]",
     std::nullopt, 7, 3, {{"A", "1"}, {"B", "2"}, {"", "5"}}},
    {"BlankLinesAndMissingColumns", "\r\n\r\nk\r\n", "(1)(1)", "[M2,M3]", std::nullopt, 3, 2,
     {{"", "|"}, {"k", "|"}}},
    // A NUL in a record's first line: no CSV file. The records before it, in
    // earlier blocks, stay loaded and counted.
    {"NotCsvKeepsTheRecordsBefore", "k1,a\r\nk2,b\r\nk1,z\r\nx\0y\r\nk3,c\r\n"s, "(1)(1)", "[M2]",
     Message::kMasterNotCsv, 3, 2, {{"k1", "a"}, {"k2", "b"}, {"k3", std::nullopt}, {"x", std::nullopt}}},
    {"LastLineWithoutLineEnd", "k1,a\r\nk2,b", "(1)(1)", "[M2]", Message::kMasterNotCsv, 1, 1,
     {{"k1", "a"}, {"k2", std::nullopt}}},
    // 799 columns named, of which each record has only the first: every
    // item after it takes the empty text.
    {"ShortRecordsWithManyColumns", numbered(3000), "(1)(1)", columnsUpTo(800), std::nullopt, 3001, 3000,
     {{"K0000", "0" + std::string(798, '|')}, {"K2999", "2999" + std::string(798, '|')}}},
    // Keys of 120 copies of a short field: a block's parsed records (nearly
    // two megabytes for 30 KB of records) outgrow what a block may hold at
    // once, and the block hands the rest back.
    {"ShortRecordsWithLongKeys", numbered(3000), repeatedKey(120), "[M2]", std::nullopt, 3001, 3000,
     {{copies("K0000", 120), "0"}, {copies("K2999", 120), "2999"}, {"K0000", std::nullopt}}},
};

class MasterLoadTest : public ::testing::TestWithParam<std::tuple<LoadCase, PassConfig>> {};

TEST_P(MasterLoadTest, StoresCountsAndFailsAsRecordByRecord) {
    const auto& [c, config] = GetParam();
    MasterIndex index;
    JoinRequest request;
    const Loaded r = load(c.master, c.keys, c.items, c.master.size(), index, request, config);
    EXPECT_EQ(r.status, c.failure ? -1 : 0);
    EXPECT_EQ(r.console, c.failure ? std::string(messageBytes(*c.failure)) : std::string());
    EXPECT_EQ(r.masterCount, c.masterCount);
    EXPECT_EQ(index.recordCount(), c.stored);
    size_t mItems = 0;
    for (const OutputItem& item : request.outputItemTable) mItems += item.tag == 'M' ? 1 : 0;
    for (const Lookup& lookup : c.lookups) {
        MasterValues values(nullptr);
        const bool found = findRecord(index, lookup.key, &values);
        ASSERT_EQ(found, lookup.values.has_value()) << ::testing::PrintToString(lookup.key);
        if (!found) continue;
        std::string text;
        for (size_t i = 0; i < mItems; ++i) {
            if (i > 0) text += '|';
            text += values.next();
        }
        EXPECT_EQ(text, *lookup.values) << ::testing::PrintToString(lookup.key);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MasterLoadTest,
                         ::testing::Combine(::testing::ValuesIn(kLoadCases), ::testing::ValuesIn(kConfigs)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// `count` records "K<i>,<value>" from `first` on, each `bytes` long with its
// CR LF (the value pads it).
std::string records(size_t first, size_t count, size_t bytes) {
    std::string text;
    char key[32];
    for (size_t i = first; i < first + count; ++i) {
        const int n = std::snprintf(key, sizeof key, "K%07zu,", i);
        text += key;
        text.append(bytes - static_cast<size_t>(n) - 2, 'v');
        text += "\r\n";
    }
    return text;
}

// `count` records of the key A.
std::string sameKey(size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += "A,x\r\n";
    return text;
}

constexpr uint64_t kGiB = uint64_t{1} << 30;

struct SizingCase {
    const char* name;
    std::string master;
    // The size the file claims; 0 for its true size.
    uint64_t sizeHint;
    size_t stored;
};

void PrintTo(const SizingCase& c, std::ostream* os) { *os << c.name; }

const SizingCase kSizingCases[] = {
    // A few thousand records where the size promises a gigabyte: a file that
    // ends in a hole.
    {"FewRecordsOfALargeFile", records(0, 5000, 12), kGiB, 5000},
    {"OneKeyThroughout", sameKey(5000), kGiB, 1},
    {"ShortRecordsFirst", records(0, 5000, 12) + records(5000, 2000, 1000), 0, 7000},
    {"LongRecordsFirst", records(0, 5000, 1000) + records(5000, 100000, 12), 0, 105000},
    {"EvenRecords", records(0, 200000, 20), 0, 200000},
};

// The expectation of the final count follows the records in file order,
// however the file is cut into blocks.
constexpr PassConfig kSizingConfigs[] = {
    {"OneThread", 1, size_t{1} << 20},
    {"ThreeThreadsSmallBlocks", 3, 4096},
};

class MasterSizingTest : public ::testing::TestWithParam<std::tuple<SizingCase, PassConfig>> {};

TEST_P(MasterSizingTest, TableFollowsTheRecordsStored) {
    const auto& [c, config] = GetParam();
    MasterIndex index;
    JoinRequest request;
    const uint64_t hint = c.sizeHint != 0 ? c.sizeHint : c.master.size();
    const Loaded r = load(c.master, "[B1,M2]", hint, index, request, config);
    ASSERT_EQ(r.status, 0) << r.console;
    EXPECT_EQ(index.recordCount(), c.stored);
    // At least a load of 0.4 once the load is done: room for no more than
    // twice the records stored (beyond the smallest table of 1024 slots).
    EXPECT_LE(index.slotCount(), std::max<size_t>(1024, 2 * index.recordCount() * 10 / 8 + 1));
    EXPECT_GE(index.slotCount(), index.recordCount() * 10 / 8);
    MasterValues values(nullptr);
    EXPECT_TRUE(findRecord(index, c.stored == 1 ? "A" : "K0000000", &values));
    if (c.stored > 1) {
        char last[32];
        std::snprintf(last, sizeof last, "K%07zu", c.stored - 1);
        EXPECT_TRUE(findRecord(index, last, &values));
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MasterSizingTest,
                         ::testing::Combine(::testing::ValuesIn(kSizingCases), ::testing::ValuesIn(kSizingConfigs)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// "M2,M2,...": the items text of `count` items naming `group` in turn.
std::string repeated(const std::string& group, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += (i == 0 ? "" : ",") + group;
    return text;
}

struct RepeatCase {
    const char* name;
    std::string items;
    // The same columns, each named once, in the order first named.
    std::string distinctItems;
    std::string output;  // for the base record "k,B" and the master record "k,a,b,c"
};

void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }

const RepeatCase kRepeatCases[] = {
    {"OneColumnThrice", "[M2,M2,M2]", "[M2]", "a,a,a\r\n"},
    {"InterleavedWithBaseItems", "[M3,B2,M2,M3,B1,M2]", "[M3,M2]", "b,B,a,b,k,a\r\n"},
    {"MissingColumnRepeated", "[M9,M2,M9]", "[M9,M2]", ",a,\r\n"},
    {"FortyThousandItems", "[" + repeated("M4,M2", 20000) + "]", "[M4,M2]", repeated("c,a", 20000) + "\r\n"},
    {"AllDistinct", "[M4,M2,M3]", "[M4,M2,M3]", "c,a,b\r\n"},
};

class RepeatedColumnsTest : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatedColumnsTest, EachColumnStoredOnceAndEveryItemTakesItsValue) {
    const RepeatCase& c = GetParam();
    const std::string master = "k,a,b,c\r\nz,1,2,3\r\n";
    MasterIndex index;
    JoinRequest request;
    ASSERT_EQ(load(master, c.items, 0, index, request).status, 0);
    MasterIndex distinctIndex;
    JoinRequest distinctRequest;
    ASSERT_EQ(load(master, c.distinctItems, 0, distinctIndex, distinctRequest).status, 0);
    EXPECT_EQ(index.storedBytes(), distinctIndex.storedBytes());

    FieldList base;
    // Followed by readable bytes, as a block's records are.
    const std::string baseRecord = std::string("k,B\r\n") + std::string(BlockOutput::kReadPadding, ' ');
    base.splitRecord(std::string_view(baseRecord).substr(0, 5));
    MasterValues values(nullptr);
    ASSERT_TRUE(findRecord(index, "k", &values));
    BlockOutput output;
    composeOutputRecord(request.outputItemTable, base, &values, output);
    EXPECT_TRUE(output.view() == c.output) << output.view().substr(0, 100);
}

INSTANTIATE_TEST_SUITE_P(Items, RepeatedColumnsTest, ::testing::ValuesIn(kRepeatCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Columns are stored once each, in ascending order; the items take them
// through a mapping only where they repeat a column or name it out of order.
struct ColumnsCase {
    const char* name;
    const char* items;
    std::vector<size_t> stored;
    std::vector<uint32_t> valueOfItem;  // empty: read straight through
};

void PrintTo(const ColumnsCase& c, std::ostream* os) { *os << c.name; }

const ColumnsCase kColumnsCases[] = {
    {"AscendingDistinct", "[B4,M2,B1,M3,M5]", {2, 3, 5}, {}},
    {"OutOfOrder", "[M3,B1,M2,M5]", {2, 3, 5}, {1, 0, 2}},
    {"Repeated", "[M3,B1,M2,M3,M003,M2]", {2, 3}, {1, 0, 1, 1, 0}},
    {"AscendingWithARepeat", "[M1,M2,M2]", {1, 2}, {0, 1, 1}},
    {"NoMItems", "[B1,B2]", {}, {}},
};

class MasterColumnsTest : public ::testing::TestWithParam<ColumnsCase> {};

TEST_P(MasterColumnsTest, StoredAscendingMappedWhereNeeded) {
    const ColumnsCase& c = GetParam();
    JoinRequest request;
    ASSERT_EQ(parseOutputItems(c.items, &request), 0);
    const MasterColumns columns = masterColumns(request.outputItemTable);
    EXPECT_EQ(columns.stored, c.stored);
    EXPECT_EQ(columns.valueOfItem, c.valueOfItem);
}

INSTANTIATE_TEST_SUITE_P(Items, MasterColumnsTest, ::testing::ValuesIn(kColumnsCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tabweld
