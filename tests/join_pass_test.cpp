// The master load and the join pass, end to end on small inputs: the table
// of join cases runs through the shipped join pass with one and with three
// threads, with blocks of 1 MiB and with blocks of a few bytes, so that
// records straddle blocks and blocks finish out of order; and output records
// of megabytes, too large for what a block may hold, against the plain model
// of a run.
#include "join_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <tuple>

#include "console_capture.h"
#include "join_model.h"
#include "master_load.h"
#include "memory_file.h"
#include "pass_configs.h"
#include "messages.h"

namespace tabweld {
namespace {

using testing::captureStdout;
using testing::MemoryFile;

using testing::PassConfig;
constexpr const auto& kConfigs = testing::kPassConfigs;

struct JoinResult {
    int status = 0;
    std::string output;
    std::string console;
    uint64_t inputCount = 0;
    uint64_t masterCount = 0;
    uint64_t outputCount = 0;
};

JoinResult join(const std::string& base, const std::string& master, const std::string& keys,
                const std::string& items, bool leftJoin, const PassConfig& config) {
    JoinRequest request;
    EXPECT_EQ(parseJoinKeys(keys, &request), 0);
    EXPECT_EQ(parseOutputItems(items, &request), 0);
    const MemoryFile baseFile(base);
    const MemoryFile masterFile(master);
    const MemoryFile outputFile;
    JoinResult r;
    MasterIndex index;
    r.status = captureStdout(
        [&] {
            return loadMaster(masterFile.fd(), request, index, &r.masterCount, config.threads, master.size(),
                              config.blockBytes);
        },
        &r.console);
    if (r.status != 0) return r;
    OutputWriter writer(outputFile.dupFd());
    r.status = captureStdout(
        [&] {
            const JoinPassInput input{.baseFd = baseFile.fd(),
                                      .request = request,
                                      .index = index,
                                      .leftJoin = leftJoin,
                                      .threads = config.threads,
                                      .blockBytes = config.blockBytes};
            JoinCounts counts;
            const int status = joinPass(input, writer, &counts);
            r.inputCount = counts.input;
            r.outputCount = counts.output;
            return status;
        },
        &r.console);
    EXPECT_TRUE(writer.finish());
    r.output = outputFile.contents();
    return r;
}

const char kBase[] = "code,name,qty\r\nA01,Pen,3\r\nB02,Ink,5\r\nC09,Cap\r\nA01,Pad,1\r\n";
const char kMaster[] = "id,code,price,maker\r\n1,A01,120,K1\r\n2,B02\r\n3,A01,150,K3\r\n";

class JoinPassTest : public ::testing::TestWithParam<PassConfig> {};

TEST_P(JoinPassTest, WorkedExampleInnerJoin) {
    const JoinResult r = join(kBase, kMaster, "(1)(2)", "[B1,B2,M3,B3]", false, GetParam());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.console, "");
    EXPECT_EQ(r.output, "code,name,price,qty\r\nA01,Pen,120,3\r\nB02,Ink,,5\r\nA01,Pad,120,1\r\n");
    EXPECT_EQ(r.inputCount, 5u);
    EXPECT_EQ(r.masterCount, 4u);
    EXPECT_EQ(r.outputCount, 4u);
}

TEST_P(JoinPassTest, WorkedExampleLeftJoin) {
    const JoinResult r = join(kBase, kMaster, "(1)(2)", "[B1,B2,M3,B3]", true, GetParam());
    EXPECT_EQ(r.output,
              "code,name,price,qty\r\nA01,Pen,120,3\r\nB02,Ink,,5\r\nC09,Cap,,\r\nA01,Pad,120,1\r\n");
    EXPECT_EQ(r.outputCount, 5u);
}

TEST_P(JoinPassTest, DuplicateMasterKeysAreCountedButFirstIsFound) {
    const JoinResult r =
        join("A01\r\nA01\r\n", "A01,120\r\nA01,150\r\nA01,170\r\n", "(1)(1)", "[M2]", false, GetParam());
    EXPECT_EQ(r.output, "120\r\n120\r\n");
    EXPECT_EQ(r.masterCount, 3u);
    EXPECT_EQ(r.inputCount, 2u);
}

TEST_P(JoinPassTest, OutputRecordsLongerThan64000BytesWrittenWhole) {
    const std::string field(60000, 'f');
    const std::string expected = field + "," + field + "," + field + "\r\n";
    EXPECT_EQ(join("k," + field + "\r\n", "k\r\n", "(1)(1)", "[B2,B2,B2]", false, GetParam()).output, expected);
}

// A NUL byte in a joined line drops the rest of that line up to its LF, CR LF
// included: the first CR LF of "a\n\0x\r\nb\r\n" ends no record, and the one
// record is "a\nb". Blocks cut right after that CR LF must hand the record
// back and read it again, whole, with what follows.
TEST_P(JoinPassTest, CrLfDroppedAfterNulIsNoRecordEnd) {
    const std::string base = std::string("a\n\0x\r\nb\r\n", 9) + "c\r\n";
    const JoinResult r = join(base, "a\nb,M\r\nc,N\r\n", "(1)(1)", "[B1,M2]", false, GetParam());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "a\nb,M\r\nc,N\r\n");
    EXPECT_EQ(r.inputCount, 2u);
}

TEST_P(JoinPassTest, BaseNotCsvKeepsTheRecordsBeforeIt) {
    // A NUL byte in a record's first line makes the file no CSV file.
    const std::string base = std::string("k,1\r\nk,2\r\nx\0y\r\nk,3\r\n", 20);
    const JoinResult r = join(base, "k,v\r\n", "(1)(1)", "[B2,M2]", false, GetParam());
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.console, messageBytes(Message::kBaseNotCsv));
    EXPECT_EQ(r.output, "1,v\r\n2,v\r\n");
    EXPECT_EQ(r.inputCount, 2u);
    EXPECT_EQ(r.outputCount, 2u);
}

// Output records many times longer than their base records: a block's
// output outgrows what a block may hold at once, and the block stops and is
// resumed after its output is written. Nothing is lost or written twice.
TEST_P(JoinPassTest, OutputLargerThanABlockHoldsIsWrittenWhole) {
    const std::string value(1000, 'v');
    std::string items = "[B1";
    std::string mText;
    for (int i = 0; i < 20; ++i) {
        items.append(",M2");
        mText.append(",").append(value);
    }
    items.append("]");
    std::string base;
    std::string expected;
    for (int i = 0; i < 400; ++i) {
        const std::string key = std::string("k").append(std::to_string(i % 7));
        base.append(key).append(",x\r\n");
        expected.append(key).append(mText).append("\r\n");
    }
    std::string master;
    for (int k = 0; k < 7; ++k) master.append("k").append(std::to_string(k)).append(",").append(value).append("\r\n");
    const JoinResult r = join(base, master, "(1)(1)", items, false, GetParam());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.inputCount, 400u);
    EXPECT_EQ(r.outputCount, 400u);
    EXPECT_TRUE(r.output == expected) << r.output.size() << " bytes, expected " << expected.size();
}

INSTANTIATE_TEST_SUITE_P(Configs, JoinPassTest, ::testing::ValuesIn(kConfigs),
                         [](const auto& info) { return std::string(info.param.name); });

// The cut of a block right after the first CR LF, for the case above.
TEST(JoinPassBlocksTest, BlockCutAtCrLfDroppedAfterNul) {
    const std::string base = std::string("a\n\0x\r\nb\r\n", 9);
    for (unsigned threads : {1u, 3u}) {
        const JoinResult r = join(base, "a\nb,M\r\n", "(1)(1)", "[B1,M2]", false, {"Cut", threads, 6});
        EXPECT_EQ(r.output, "a\nb,M\r\n") << threads << " threads";
        EXPECT_EQ(r.inputCount, 1u) << threads << " threads";
    }
}

struct JoinCase {
    std::string name;
    std::string base;
    std::string master;
    std::string keys;
    std::string items;
    bool leftJoin;
    std::string output;
};

void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }

const std::string kLong(5000, 'L');
// Key fields of 16 and 17 bytes: a key of several fields is assembled in
// 16-byte words while each field and the whole key are short enough.
const std::string k16a(16, 'a');
const std::string k16b(16, 'b');
const std::string k17(17, 'c');
const std::string k15(15, 'd');

const JoinCase kJoinCases[] = {
    // Keys are plain concatenations of the key fields.
    JoinCase{"ConcatenatedKeysMatchAcrossSplits", "ab,c\r\n", "a,bc,X\r\n", "(1,2)(1,2)", "[B1,M3]",
             false, "ab,X\r\n"},
    JoinCase{"KeyListsOfDifferentLength", "A,01\r\n", "A01,X\r\n", "(1,2)(1)", "[M2]", false, "X\r\n"},
    JoinCase{"KeyOfFourSixteenByteFields", k16a + "," + k16b + "," + k16a + "," + k16b + "\r\n" + k16b + ",z\r\n",
             k16a + k16b + k16a + k16b + ",X\r\n" + k16b + "z,Y\r\n", "(1,2,3,4)(1)", "[M2]", true,
             "X\r\nY\r\n"},
    JoinCase{"KeyFieldOfSeventeenBytes", "x," + k17 + ",y\r\n", "x" + k17 + "y,X\r\nx" + k17 + ",W\r\n",
             "(1,2,3)(1)", "[M2]", false, "X\r\n"},
    JoinCase{"KeyLongerThanSixtyFourBytes",
             k15 + "," + k15 + "," + k15 + "," + k15 + "," + k15 + "\r\n" + k15 + "," + k15 + "\r\n",
             k15 + k15 + k15 + k15 + k15 + ",X\r\n" + k15 + k15 + ",Y\r\n", "(1,2,3,4,5)(1)", "[M2]", false,
             "X\r\nY\r\n"},
    JoinCase{"KeyFieldMissingBetweenOthers", "a,b\r\n", "ab,X\r\naxb,W\r\n", "(1,9,2)(1)", "[B1,M2]", false,
             "a,X\r\n"},
    JoinCase{"QuotedKeyDiffersFromUnquoted", "\"A\",1\r\n", "A,X\r\n", "(1)(1)", "[B2,M2]", true,
             "1,\r\n"},
    JoinCase{"KeyColumnBeyondLastFieldGivesEmptyKey", "\r\n", "x\r\n", "(1)(5)", "[B1,M1]", false,
             ",x\r\n"},
    JoinCase{"MItemBeyondLastMasterFieldIsEmpty", "k\r\n", "k\r\n", "(1)(1)", "[B1,M9]", false,
             "k,\r\n"},
    JoinCase{"SameMColumnTwiceGivesItsValueTwice", "k\r\n", "k,v\r\n", "(1)(1)", "[M2,B1,M2]", false,
             "v,k,v\r\n"},
    JoinCase{"KthMItemTakesKthValue", "k\r\n", "k,a,b,c\r\n", "(1)(1)", "[M4,M2,M3]", false,
             "c,a,b\r\n"},
    JoinCase{"OnlyBItemsInnerDropsUnmatched", "a,1\r\nb,2\r\n", "a\r\n", "(1)(1)", "[B2]", false,
             "1\r\n"},
    JoinCase{"SingleMItemLeftJoinWithoutMatchIsEmptyLine", "z\r\nk\r\n", "k,v\r\n", "(1)(1)", "[M2]",
             true, "\r\nv\r\n"},
    JoinCase{"BItemBeyondLastBaseFieldIsEmptyColumn", "k\r\n", "k\r\n", "(1)(1)", "[B1,B7,B1]", false,
             "k,,k\r\n"},
    JoinCase{"EmptyMasterLeftJoinWritesEveryBaseRecord", "a\r\nb\r\n", "", "(1)(1)", "[B1,M1]", true,
             "a,\r\nb,\r\n"},
    JoinCase{"BlankBaseLineMeetsBlankMasterLine", "\r\nx\r\n", "\r\n", "(1)(1)", "[B1,M1]", false,
             ",\r\n"},
    JoinCase{"QuotesAndLineBreaksWrittenAsTheyAre", "\"k,1\",\"a\nb\"\r\n", "\"k,1\",\"m\"\r\n",
             "(1)(1)", "[B2,M2]", false, "\"a\nb\",\"m\"\r\n"},
    JoinCase{"FieldsAndKeysLongerThan4095BytesKeptWhole", kLong + "," + kLong + "\r\n",
             kLong + ",v\r\n", "(1)(1)", "[B2,M2]", false, kLong + ",v\r\n"},
    // A key of over 4 KiB is built again when it is compared, not kept.
    JoinCase{"KeyOfALongColumnNamedTwice", kLong + ",a\r\n" + kLong + ",b\r\nz,c\r\n",
             "x," + kLong + "," + kLong + ",X\r\n", "(1,1)(2,3)", "[B2,M4]", true, "a,X\r\nb,X\r\nc,\r\n"},
    JoinCase{"LongKeysDifferingInTheirLastByte", kLong + "," + kLong + "1\r\n" + kLong + "," + kLong + "2\r\n",
             kLong + kLong + "2,X\r\n" + kLong + kLong + "3,Y\r\n", "(1,2)(1)", "[M2]", true, "\r\nX\r\n"},
    JoinCase{"ShiftJisBytesPassThrough", "\x82\xa0,\x95\x5c\r\n", "\x82\xa0,\x83\x5c\r\n", "(1)(1)",
             "[B2,M2]", false, "\x95\x5c,\x83\x5c\r\n"},
};

class JoinCasesTest : public ::testing::TestWithParam<std::tuple<JoinCase, PassConfig>> {};

TEST_P(JoinCasesTest, WritesExpectedOutput) {
    const auto& [c, config] = GetParam();
    const JoinResult r = join(c.base, c.master, c.keys, c.items, c.leftJoin, config);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, c.output);
}

INSTANTIATE_TEST_SUITE_P(Table, JoinCasesTest,
                         ::testing::Combine(::testing::ValuesIn(kJoinCases), ::testing::ValuesIn(kConfigs)),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
                         });

// Output records of about 5 MB, more than a block's output may hold: each is
// written piece by piece straight to the output, among records that go
// through the blocks' output as usual, before them, after them, or dropped
// by the inner join between them.
struct OversizedCase {
    std::string name;
    std::string base;
    std::string master;
    std::string items;
    bool leftJoin;
};

void PrintTo(const OversizedCase& c, std::ostream* os) { *os << c.name; }

// Short enough for records of them to pass quickly through tiny blocks.
const std::string kBig(12000, 'v');
const std::string kOtherBig(12000, 'w');

// "[<head>,<group>,<group>,...]" with `times` groups.
std::string itemsOf(const std::string& head, const std::string& group, size_t times) {
    std::string items = "[" + head;
    for (size_t i = 0; i < times; ++i) items += "," + group;
    return items + "]";
}

std::string lines(const std::string& line, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += line + "\r\n";
    return text;
}

const OversizedCase kOversizedCases[] = {
    {"EveryRecordOversized", lines("k,a", 3), "k," + kBig + "\r\n", itemsOf("B2", "M2", 400), false},
    // Small records before an oversized one (which then starts a block of
    // its own), unmatched ones dropped right before it, and one oversized
    // record last of all.
    {"AmongSmallAndDroppedRecords",
     lines("s,1", 20) + lines("u,2", 5) + "k,3\r\n" + lines("s,4", 20) + "k,5\r\n",
     "k," + kBig + "\r\ns,small\r\n", itemsOf("B2", "M2", 400), false},
    // A left join's record without a match, oversized by its base fields:
    // its master items are empty.
    {"LeftJoinWithoutMatch", "z," + kBig + "\r\nk,x\r\nz," + kOtherBig + "\r\n", "k,m\r\n",
     itemsOf("M2", "B2", 400), true},
    // Items that take the stored columns out of order, several times each.
    {"ItemsOutOfColumnOrder", lines("k,a", 2), "k," + kBig + ",w\r\n", itemsOf("B2", "M3,M2", 400), false},
};

class OversizedRecordTest : public ::testing::TestWithParam<std::tuple<OversizedCase, PassConfig>> {};

TEST_P(OversizedRecordTest, WrittenWholeInBaseOrder) {
    const auto& [c, config] = GetParam();
    const testing::ExpectedRun expected = testing::modelRun("(1)(1)", c.items, c.master, c.base, c.leftJoin);
    // At least one record is larger than any block's output may be.
    size_t longest = 0;
    for (size_t start = 0, end; (end = expected.output.find("\r\n", start)) != std::string::npos; start = end + 2) {
        longest = std::max(longest, end - start);
    }
    ASSERT_GT(longest, size_t{4} << 20);
    const JoinResult r = join(c.base, c.master, "(1)(1)", c.items, c.leftJoin, config);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.console, "");
    EXPECT_EQ(r.inputCount, expected.inputCount);
    EXPECT_EQ(r.outputCount, expected.outputCount);
    EXPECT_TRUE(r.output == expected.output) << r.output.size() << " bytes, expected " << expected.output.size();
}

INSTANTIATE_TEST_SUITE_P(Table, OversizedRecordTest,
                         ::testing::Combine(::testing::ValuesIn(kOversizedCases), ::testing::ValuesIn(kConfigs)),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace tabweld
