// The master load's memory: the table that it leaves follows the records
// stored, whatever the file's size promised; and a master column that many M
// items name is stored once, each item still taking its column's value.
#include "master_load.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "console_capture.h"
#include "memory_file.h"
#include "output_record.h"

namespace tabweld {
namespace {

using testing::captureStdout;
using testing::MemoryFile;

struct Loaded {
    int status = 0;
    uint64_t masterCount = 0;
    std::string console;
};

Loaded load(const std::string& master, const std::string& items, uint64_t sizeHint, MasterIndex& index,
            JoinSpec& spec) {
    EXPECT_EQ(parseJoinKeys("(1)(1)", &spec), 0);
    EXPECT_EQ(parseOutputItems(items, &spec), 0);
    const MemoryFile file(master);
    RecordReader reader(file.fd());
    Loaded r;
    r.status = captureStdout([&] { return loadMaster(reader, spec, index, &r.masterCount, sizeHint); }, &r.console);
    return r;
}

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

class MasterSizingTest : public ::testing::TestWithParam<SizingCase> {};

TEST_P(MasterSizingTest, TableFollowsTheRecordsStored) {
    const SizingCase& c = GetParam();
    MasterIndex index;
    JoinSpec spec;
    const uint64_t hint = c.sizeHint != 0 ? c.sizeHint : c.master.size();
    const Loaded r = load(c.master, "[B1,M2]", hint, index, spec);
    ASSERT_EQ(r.status, 0) << r.console;
    EXPECT_EQ(index.recordCount(), c.stored);
    // At least a load of 0.4 once the load is done: room for no more than
    // twice the records stored (beyond the smallest table of 1024 slots).
    EXPECT_LE(index.slotCount(), std::max<size_t>(1024, 2 * index.recordCount() * 10 / 8 + 1));
    EXPECT_GE(index.slotCount(), index.recordCount() * 10 / 8);
    MasterValues values(nullptr);
    EXPECT_TRUE(index.findMasterRecord(c.stored == 1 ? "A" : "K0000000", &values));
    if (c.stored > 1) {
        char last[32];
        std::snprintf(last, sizeof last, "K%07zu", c.stored - 1);
        EXPECT_TRUE(index.findMasterRecord(last, &values));
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MasterSizingTest, ::testing::ValuesIn(kSizingCases),
                         [](const auto& info) { return std::string(info.param.name); });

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
    JoinSpec spec;
    ASSERT_EQ(load(master, c.items, 0, index, spec).status, 0);
    MasterIndex distinctIndex;
    JoinSpec distinctSpec;
    ASSERT_EQ(load(master, c.distinctItems, 0, distinctIndex, distinctSpec).status, 0);
    EXPECT_EQ(index.storedBytes(), distinctIndex.storedBytes());

    FieldList base;
    // Followed by readable bytes, as a block's records are.
    const std::string baseRecord = std::string("k,B\r\n") + std::string(BlockOutput::kReadPadding, ' ');
    base.splitRecord(std::string_view(baseRecord).substr(0, 5));
    MasterValues values(nullptr);
    ASSERT_TRUE(index.findMasterRecord("k", &values));
    BlockOutput output;
    composeOutputRecord(spec.outputItemTable, base, &values, output);
    EXPECT_TRUE(output.view() == c.output) << output.view().substr(0, 100);
}

INSTANTIATE_TEST_SUITE_P(Items, RepeatedColumnsTest, ::testing::ValuesIn(kRepeatCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MasterColumnsTest, MappingOnlyWhereColumnsRepeat) {
    JoinSpec spec;
    ASSERT_EQ(parseOutputItems("[M3,B1,M2,M5]", &spec), 0);
    MasterColumns distinct = masterColumns(spec.outputItemTable);
    EXPECT_EQ(distinct.stored, (std::vector<size_t>{3, 2, 5}));
    EXPECT_TRUE(distinct.valueOfItem.empty());  // read straight through

    spec.outputItemTable.clear();
    ASSERT_EQ(parseOutputItems("[M3,B1,M2,M3,M003,M2]", &spec), 0);
    MasterColumns repeats = masterColumns(spec.outputItemTable);
    EXPECT_EQ(repeats.stored, (std::vector<size_t>{3, 2}));
    EXPECT_EQ(repeats.valueOfItem, (std::vector<uint32_t>{0, 1, 0, 0, 1}));
}

}  // namespace
}  // namespace tabweld
