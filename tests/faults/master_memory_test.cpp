// Peak memory of whole runs against the bytes the master index keeps: for
// every shape of master file, the program's peak resident set (measured by
// wait4) stays within 1.3 x (bytes of keys and kept values) + 32 MiB. The
// kept bytes are those of the first record of each key: its key and each
// master column that the M items name, once however many items name it.
//
// The shapes: short records first and long ones after (and the reverse), so
// that the first records mislead any estimate from the file's size; a few
// thousand records followed by a hole of gigabytes; one key throughout;
// two million distinct keys; 40,000 M items naming one or two columns.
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
    uint64_t keptBytes = 0;
};

// The key of record i: "K" and seven digits.
std::string key(size_t i) {
    char text[32];
    std::snprintf(text, sizeof text, "K%07zu", i);
    return text;
}

const std::string kValue(20, 'v');     // the kept column (M2)
const std::string kFiller(1000, 'f');  // a column no item names

// Record i: key, kept value, and the filler when `wide`.
void addRecord(FileWriter& f, Master& m, size_t i, std::string_view value, bool wide) {
    const std::string k = key(i);
    f.add(k);
    f.add(",");
    f.add(value);
    if (wide) {
        f.add(",");
        f.add(kFiller);
    }
    f.add("\r\n");
    ++m.records;
    m.keptBytes += k.size() + value.size();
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
        m.keptBytes += key(i).size() + keptColumns;
    }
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
};

void PrintTo(const MasterShape& s, std::ostream* os) { *os << s.name; }

// The many-items shapes join two base records, where the index is measured,
// and 500, where the output of 80 KB a record is too: the join pass must not
// hold a block's 40 MB of output at once.
const MasterShape kShapes[] = {
    {"ShortFirstThenLong", shortThenLong, "[B1,M2]", "v"},
    {"LongFirstThenShort", longThenShort, "[B1,M2]"},
    {"SparseAfterFewRecords", beforeHole, "[B1,M2]", kValue, 1000, false, true},
    {"AllDuplicateKeys", oneKey, "[B1,M2]", kValue, 1000, true},
    {"TwoMillionDistinct", distinct, "[B1,M2]"},
    {"FortyThousandItemsOfOneColumn", [](FileWriter& f) { return twoShortColumns(f, 1); },
     "[B1," + repeated("M2", 40000) + "]", repeated("a", 40000), 2},
    {"FortyThousandItemsOfTwoColumns", [](FileWriter& f) { return twoShortColumns(f, 2); },
     "[B1," + repeated("M3,M2", 20000) + "]", repeated("b,a", 20000), 2},
    {"FortyThousandItemsJoinedOften", [](FileWriter& f) { return twoShortColumns(f, 1); },
     "[B1," + repeated("M2", 40000) + "]", repeated("a", 40000), 500},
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
    for (size_t i = 0; i < shape.baseKeys; ++i) base += key(i) + ",b\r\n";
    writeFile(dir.path("base.csv"), base + "X,b\r\n");

    const double boundMiB = 1.3 * static_cast<double>(master.keptBytes) / static_cast<double>(kMiB) + 32.0;
    const uint64_t addressSpace = static_cast<uint64_t>(boundMiB) * kMiB + kAddressSpaceSlack;
    const MeasuredRun run =
        runMeasured({dir.path("base.csv"), masterPath, dir.path("out.csv"), "(1)(1)", shape.items},
                    dir.path("console.txt"), addressSpace);
    std::string expected;  // the output: every M item takes its own column's value
    for (size_t i = 0; i < shape.baseKeys; ++i) {
        if (!shape.oneKey || i == 0) expected += key(i) + "," + shape.mText + "\r\n";
    }

    if (shape.sparse) {
        EXPECT_EQ(run.status, 255);
        EXPECT_EQ(maskTimestamps(run.console), kStartLine + cp932("マスタファイルがＣＳＶファイルではありません"));
        EXPECT_EQ(readFile(dir.path("out.csv")), "");
    } else {
        EXPECT_EQ(run.status, 0) << run.console;
        EXPECT_EQ(maskTimestamps(run.console),
                  completedRun(shape.baseKeys + 1, master.records, shape.oneKey ? 1 : shape.baseKeys));
        const std::string output = readFile(dir.path("out.csv"));
        EXPECT_TRUE(output == expected) << output.substr(0, 200);
    }
    EXPECT_LE(run.peakMiB, boundMiB) << "kept " << master.keptBytes << " bytes of " << master.records
                                     << " records";
    std::printf("%s: peak %.1f MiB, bound %.1f MiB\n", shape.name, run.peakMiB, boundMiB);
#endif
}

INSTANTIATE_TEST_SUITE_P(Shapes, MasterMemoryTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tabweld::testing
