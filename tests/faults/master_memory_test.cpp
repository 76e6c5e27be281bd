// Peak memory of whole runs against the bytes the master index keeps: for
// every shape of master file and every item list, the program's peak
// resident set (measured by wait4) stays within
// 1.3 x (bytes of keys and kept values + 10 bytes per stored record) + 32 MiB,
// whatever the size of the base. The kept bytes are those of the first
// record of each key (the records stored): its key and each master column
// that the M items name, once however many items name it; a column beyond a
// record's last field keeps nothing.
//
// The shapes: short records first and long ones after (and the reverse, also
// with millions of records of a 9-byte key and a 1-byte value), so that the
// first records mislead any estimate from the file's size; a few thousand
// records followed by a hole of gigabytes; one key throughout; two million
// distinct keys; 40,000 M items naming one, two or five columns; items
// naming 998 columns of a master of two; and one master record of 60 KB
// whose column 500 M items name, which makes every output record 30 MB
// (more than a block's output may hold), against bases of 20 and of 200
// records.
//
// Every run also has an address-space limit well above its bound, so that a
// run that would take gigabytes fails early instead of filling the machine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console_text.h"
#include "engine_process.h"
#include "scratch_dir.h"

namespace tabweld::testing {
namespace {

constexpr uint64_t kMiB = uint64_t{1} << 20;
// Size of the generated master files, the sparse one aside.
constexpr uint64_t kMasterBytes = 64 * kMiB;
// Records at the start of a master that differ from the rest: enough for a
// sample that an estimate would be drawn from.
constexpr size_t kLeadRecords = 5000;
// Room above the bound for the address space the run maps but never touches
// (thread stacks, malloc's per-thread arenas, shared libraries).
constexpr uint64_t kAddressSpaceSlack = 1024 * kMiB;

// Writes a generated file in large pieces and counts its bytes.
class FileWriter {
public:
    explicit FileWriter(const std::string& path) : out_(path, std::ios::binary | std::ios::trunc) {}
    void add(std::string_view text) {
        buffer_ += text;
        bytes_ += text.size();
        if (buffer_.size() >= kMiB) flush();
    }
    uint64_t bytes() const { return bytes_; }
    void close() {
        flush();
        out_.close();
        if (!out_) throw std::runtime_error("writing a master file failed");
    }

private:
    void flush() {
        out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        buffer_.clear();
    }
    std::ofstream out_;
    std::string buffer_;
    uint64_t bytes_ = 0;
};

struct Master {
    uint64_t records = 0;
    uint64_t stored = 0;  // the first record of each key
    uint64_t keptBytes = 0;
};

// The key of record i: "K" and seven digits.
std::string key(size_t i) {
    char text[32];
    std::snprintf(text, sizeof text, "K%07zu", i);
    return text;
}

// The key of record i: "K" and eight digits.
std::string nineByteKey(size_t i) {
    char text[32];
    std::snprintf(text, sizeof text, "K%08zu", i);
    return text;
}

const std::string kValue(20, 'v');     // the kept column (M2)
const std::string kFiller(1000, 'f');  // a column no item names

// Record i: key, kept value, and the filler when `wide`.
void addRecord(FileWriter& f, Master& m, const std::string& k, std::string_view value, bool wide) {
    f.add(k);
    f.add(",");
    f.add(value);
    if (wide) {
        f.add(",");
        f.add(kFiller);
    }
    f.add("\r\n");
    ++m.records;
    ++m.stored;
    m.keptBytes += k.size() + value.size();
}

void addRecord(FileWriter& f, Master& m, size_t i, std::string_view value, bool wide) {
    addRecord(f, m, key(i), value, wide);
}

// Records of 12 bytes first, of 1032 after them.
Master shortThenLong(FileWriter& f) {
    Master m;
    for (size_t i = 0; f.bytes() < kMasterBytes; ++i) {
        if (i < kLeadRecords) {
            addRecord(f, m, i, "v", false);
        } else {
            addRecord(f, m, i, kValue, true);
        }
    }
    return m;
}

// Records of 1032 bytes first, of 31 after them.
Master longThenShort(FileWriter& f) {
    Master m;
    for (size_t i = 0; f.bytes() < kMasterBytes; ++i) addRecord(f, m, i, kValue, i < kLeadRecords);
    return m;
}

// Records of 1033 bytes first, then millions of 13 bytes: a 9-byte key and
// a 1-byte value, where what the index adds to each record weighs most.
Master longThenNineByteKeys(FileWriter& f) {
    Master m;
    for (size_t i = 0; f.bytes() < kMasterBytes; ++i) {
        if (i < kLeadRecords) {
            addRecord(f, m, nineByteKey(i), kValue, true);
        } else {
            addRecord(f, m, nineByteKey(i), "v", false);
        }
    }
    return m;
}

Master distinct(FileWriter& f) {
    Master m;
    for (size_t i = 0; i < 2000000; ++i) addRecord(f, m, i, kValue, false);
    return m;
}

Master oneKey(FileWriter& f) {
    Master m;
    for (size_t i = 0; f.bytes() < kMasterBytes; ++i) {
        f.add(key(0));
        f.add(",");
        f.add(i == 0 ? kValue : key(i));
        f.add("\r\n");
        ++m.records;
    }
    m.stored = 1;
    m.keptBytes = key(0).size() + kValue.size();  // the first record only
    return m;
}

// Completed by a hole that makes the file gigabytes long (zero bytes: no CSV).
Master beforeHole(FileWriter& f) {
    Master m;
    for (size_t i = 0; i < kLeadRecords; ++i) addRecord(f, m, i, kValue, false);
    return m;
}
constexpr off_t kSparseBytes = off_t{4} << 30;

// Records "K0000000,a,b" for the many-items shapes.
Master twoShortColumns(FileWriter& f, size_t keptColumns) {
    Master m;
    for (size_t i = 0; i < kLeadRecords; ++i) {
        f.add(key(i));
        f.add(",a,b\r\n");
        ++m.records;
        ++m.stored;
        m.keptBytes += key(i).size() + keptColumns;
    }
    return m;
}

// Five columns of 35 bytes each after the key, all kept.
const std::string kFiveValues = std::string(35, 'a') + "," + std::string(35, 'b') + "," + std::string(35, 'c') +
                                "," + std::string(35, 'd') + "," + std::string(35, 'e');

Master fiveColumns(FileWriter& f) {
    Master m;
    for (size_t i = 0; i < kLeadRecords; ++i) addRecord(f, m, i, kFiveValues, false);
    m.keptBytes -= 4 * kLeadRecords;  // the commas between the values
    return m;
}

// 200,000 records of a key and a 4-byte value.
Master twoColumns(FileWriter& f) {
    Master m;
    for (size_t i = 0; i < 200000; ++i) addRecord(f, m, i, "vvvv", false);
    return m;
}

// One record: the key and a value of 60,000 bytes.
const std::string kHugeValue(60000, 'h');

Master oneHugeRecord(FileWriter& f) {
    Master m;
    addRecord(f, m, 0, kHugeValue, false);
    return m;
}

// "group,group,...,group"
std::string repeated(std::string_view group, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) {
        if (i > 0) text += ",";
        text += group;
    }
    return text;
}

// "M<first>,...,M<last>"
std::string columnItems(size_t first, size_t last) {
    std::string text;
    for (size_t c = first; c <= last; ++c) text += (c == first ? "M" : ",M") + std::to_string(c);
    return text;
}

struct MasterShape {
    const char* name;
    std::function<Master(FileWriter&)> write;
    std::string items;
    // The text of the M items in an output record.
    std::string mText = kValue;
    // The base: key(0) to key(baseKeys - 1), looked up all over the table,
    // then a key the master lacks.
    size_t baseKeys = 1000;
    // Only key(0) is in the master.
    bool oneKey = false;
    bool sparse = false;
    // The base is key(0) baseKeys times (then a key the master lacks), and
    // the output goes to /dev/null: its records are too large to be kept
    // for comparison, so only the counts are checked.
    bool firstKeyOnly = false;
    // The keys of the master's records, and so of the base's.
    std::string (*keyOf)(size_t) = key;
};

void PrintTo(const MasterShape& s, std::ostream* os) { *os << s.name; }

// The many-items shapes join two base records, where the index is measured,
// and more, where the output of tens of kilobytes to megabytes a record is
// too: the join pass must not hold many records' output at once.
const MasterShape kShapes[] = {
    {"ShortFirstThenLong", shortThenLong, "[B1,M2]", "v"},
    {"LongFirstThenShort", longThenShort, "[B1,M2]"},
    {"LongFirstThenNineByteKeys", longThenNineByteKeys, "[B1,M2]", kValue, 1000, false, false, false,
     nineByteKey},
    {"SparseAfterFewRecords", beforeHole, "[B1,M2]", kValue, 1000, false, true},
    {"AllDuplicateKeys", oneKey, "[B1,M2]", kValue, 1000, true},
    {"TwoMillionDistinct", distinct, "[B1,M2]"},
    {"FortyThousandItemsOfOneColumn", [](FileWriter& f) { return twoShortColumns(f, 1); },
     "[B1," + repeated("M2", 40000) + "]", repeated("a", 40000), 2},
    {"FortyThousandItemsOfTwoColumns", [](FileWriter& f) { return twoShortColumns(f, 2); },
     "[B1," + repeated("M3,M2", 20000) + "]", repeated("b,a", 20000), 2},
    {"FortyThousandItemsJoinedOften", [](FileWriter& f) { return twoShortColumns(f, 1); },
     "[B1," + repeated("M2", 40000) + "]", repeated("a", 40000), 500},
    // Output records of 1.4 MB: a batch of them is more than 20 MB.
    {"FortyThousandItemsOfFiveColumns", fiveColumns, "[B1," + repeated("M2,M3,M4,M5,M6", 8000) + "]",
     repeated(kFiveValues, 8000), 40},
    // 997 of the columns named lie beyond every record's last field.
    {"ItemsUpToM999OfTwoColumns", twoColumns, "[B1," + columnItems(2, 999) + "]",
     "vvvv" + std::string(997, ',')},
    {"OutputRecordsOf30MBFromBaseOf20", oneHugeRecord, "[B1," + repeated("M2", 500) + "]", "", 20, false,
     false, true},
    {"OutputRecordsOf30MBFromBaseOf200", oneHugeRecord, "[B1," + repeated("M2", 500) + "]", "", 200, false,
     false, true},
};

struct MeasuredRun {
    int status = 0;  // exit status, or minus the signal
    std::string console;
    double peakMiB = 0;
};

// Runs the program with stdout in a file and the address space limited, and
// takes its peak resident set from wait4, through peak_memory_runner: a
// child forked from this process would count this process's pages too,
// which grow with the tests run before. (Unused where the sanitizers skip
// the test.)
[[maybe_unused]] MeasuredRun runMeasured(const std::vector<std::string>& args, const std::string& consolePath,
                                         uint64_t addressSpace) {
    std::vector<std::string> runnerArgs = {std::to_string(addressSpace), consolePath, enginePath()};
    runnerArgs.insert(runnerArgs.end(), args.begin(), args.end());
    EngineOptions options;
    options.program = TABWELD_PEAK_MEMORY_RUNNER;
    const EngineRun runner = runEngine(runnerArgs, options);
    MeasuredRun run;
    long peakKiB = 0;
    if (runner.status != 0 || std::sscanf(runner.console.c_str(), "%d %ld", &run.status, &peakKiB) != 2) {
        throw std::runtime_error("peak_memory_runner failed: " + runner.console);
    }
    run.console = readFile(consolePath);
    run.peakMiB = static_cast<double>(peakKiB) / 1024.0;
    return run;
}

class MasterMemoryTest : public ::testing::TestWithParam<MasterShape> {};

TEST_P(MasterMemoryTest, PeakFollowsTheBytesKept) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory is no measure of the program's own";
#else
    const MasterShape& shape = GetParam();
    ScratchDir dir;
    const std::string masterPath = dir.path("master.csv");
    FileWriter writer(masterPath);
    const Master master = shape.write(writer);
    writer.close();
    if (shape.sparse) {
        ASSERT_EQ(::truncate(masterPath.c_str(), kSparseBytes), 0);
    }
    std::string base;
    for (size_t i = 0; i < shape.baseKeys; ++i) base += shape.keyOf(shape.firstKeyOnly ? 0 : i) + ",b\r\n";
    writeFile(dir.path("base.csv"), base + "X,b\r\n");

    const double boundMiB =
        1.3 * static_cast<double>(master.keptBytes + 10 * master.stored) / static_cast<double>(kMiB) + 32.0;
    const uint64_t addressSpace = static_cast<uint64_t>(boundMiB) * kMiB + kAddressSpaceSlack;
    const std::string outPath = shape.firstKeyOnly ? "/dev/null" : dir.path("out.csv");
    const MeasuredRun run = runMeasured({dir.path("base.csv"), masterPath, outPath, "(1)(1)", shape.items},
                                        dir.path("console.txt"), addressSpace);
    std::string expected;  // the output: every M item takes its own column's value
    for (size_t i = 0; i < shape.baseKeys; ++i) {
        if (!shape.oneKey || i == 0) expected += shape.keyOf(i) + "," + shape.mText + "\r\n";
    }

    if (shape.sparse) {
        EXPECT_EQ(run.status, 255);
        EXPECT_EQ(maskTimestamps(run.console), kStartLine + cp932("マスタファイルがＣＳＶファイルではありません"));
        EXPECT_EQ(readFile(dir.path("out.csv")), "");
    } else {
        EXPECT_EQ(run.status, 0) << run.console;
        EXPECT_EQ(maskTimestamps(run.console),
                  completedRun(shape.baseKeys + 1, master.records, shape.oneKey ? 1 : shape.baseKeys));
        if (!shape.firstKeyOnly) {
            const std::string output = readFile(dir.path("out.csv"));
            EXPECT_TRUE(output == expected) << output.substr(0, 200);
        }
    }
    EXPECT_LE(run.peakMiB, boundMiB) << "kept " << master.keptBytes << " bytes of " << master.stored
                                     << " records stored";
    std::printf("%s: peak %.1f MiB, bound %.1f MiB\n", shape.name, run.peakMiB, boundMiB);
#endif
}

INSTANTIATE_TEST_SUITE_P(Shapes, MasterMemoryTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tabweld::testing
