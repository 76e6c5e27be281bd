// Master load and join pass together: keys, values, inner and left join.
#include "join_pass.h"

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace tabweld {
namespace {

int memFile(const std::string& bytes) {
    const int fd = memfd_create("join", 0);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    lseek(fd, 0, SEEK_SET);
    return fd;
}

struct JoinResult {
    std::string output;
    uint64_t inputCount = 0;
    uint64_t masterCount = 0;
    uint64_t outputCount = 0;
};

JoinResult join(const std::string& base, const std::string& master, const std::string& keys,
                const std::string& items, bool leftJoin) {
    JoinSpec spec;
    EXPECT_EQ(parseJoinKeys(keys, &spec), 0);
    EXPECT_EQ(parseOutputItems(items, &spec), 0);
    const int baseFd = memFile(base);
    const int masterFd = memFile(master);
    const int outFd = memfd_create("out", 0);
    const int outReadFd = dup(outFd);
    JoinResult r;
    MasterIndex index;
    {
        RecordReader masterReader(masterFd);
        EXPECT_EQ(loadMaster(masterReader, spec, index, &r.masterCount), 0);
        RecordReader baseReader(baseFd);
        OutputWriter writer(outFd);
        EXPECT_EQ(joinPass(baseReader, spec, index, leftJoin, writer, &r.inputCount, &r.outputCount), 0);
        EXPECT_TRUE(writer.finish());
    }
    lseek(outReadFd, 0, SEEK_SET);
    char buf[65536];
    ssize_t n;
    while ((n = read(outReadFd, buf, sizeof buf)) > 0) r.output.append(buf, static_cast<size_t>(n));
    close(outReadFd);
    close(baseFd);
    close(masterFd);
    return r;
}

const char kBase[] = "code,name,qty\r\nA01,Pen,3\r\nB02,Ink,5\r\nC09,Cap\r\nA01,Pad,1\r\n";
const char kMaster[] = "id,code,price,maker\r\n1,A01,120,K1\r\n2,B02\r\n3,A01,150,K3\r\n";

TEST(JoinPassTest, WorkedExampleInnerJoin) {
    const JoinResult r = join(kBase, kMaster, "(1)(2)", "[B1,B2,M3,B3]", false);
    EXPECT_EQ(r.output, "code,name,price,qty\r\nA01,Pen,120,3\r\nB02,Ink,,5\r\nA01,Pad,120,1\r\n");
    EXPECT_EQ(r.inputCount, 5u);
    EXPECT_EQ(r.masterCount, 4u);
    EXPECT_EQ(r.outputCount, 4u);
}

TEST(JoinPassTest, WorkedExampleLeftJoin) {
    const JoinResult r = join(kBase, kMaster, "(1)(2)", "[B1,B2,M3,B3]", true);
    EXPECT_EQ(r.output,
              "code,name,price,qty\r\nA01,Pen,120,3\r\nB02,Ink,,5\r\nC09,Cap,,\r\nA01,Pad,120,1\r\n");
    EXPECT_EQ(r.outputCount, 5u);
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

// Names the case in test listings.
void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }

class JoinCasesTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinCasesTest, WritesExpectedOutput) {
    const JoinCase& c = GetParam();
    EXPECT_EQ(join(c.base, c.master, c.keys, c.items, c.leftJoin).output, c.output);
}

const std::string kLong(5000, 'L');

INSTANTIATE_TEST_SUITE_P(
    Table, JoinCasesTest,
    ::testing::Values(
        // Keys are plain concatenations of the key fields.
        JoinCase{"ConcatenatedKeysMatchAcrossSplits", "ab,c\r\n", "a,bc,X\r\n", "(1,2)(1,2)", "[B1,M3]",
                 false, "ab,X\r\n"},
        JoinCase{"KeyListsOfDifferentLength", "A,01\r\n", "A01,X\r\n", "(1,2)(1)", "[M2]", false, "X\r\n"},
        JoinCase{"QuotedKeyDiffersFromUnquoted", "\"A\",1\r\n", "A,X\r\n", "(1)(1)", "[B2,M2]", true,
                 "1,\r\n"},
        JoinCase{"KeyColumnBeyondLastFieldGivesEmptyKey", "\r\n", "x\r\n", "(1)(5)", "[B1,M1]", false,
                 ",x\r\n"},
        JoinCase{"MItemBeyondLastMasterFieldIsEmpty", "k\r\n", "k\r\n", "(1)(1)", "[B1,M9]", false,
                 "k,\r\n"},
        JoinCase{"SameMColumnTwiceStoresTwoCopies", "k\r\n", "k,v\r\n", "(1)(1)", "[M2,B1,M2]", false,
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
        JoinCase{"ShiftJisBytesPassThrough", "\x82\xa0,\x95\x5c\r\n", "\x82\xa0,\x83\x5c\r\n", "(1)(1)",
                 "[B2,M2]", false, "\x95\x5c,\x83\x5c\r\n"}),
    [](const auto& info) { return info.param.name; });

TEST(JoinPassTest, DuplicateMasterKeysAreCountedButFirstIsFound) {
    const JoinResult r = join("A01\r\nA01\r\n", "A01,120\r\nA01,150\r\nA01,170\r\n", "(1)(1)", "[M2]", false);
    EXPECT_EQ(r.output, "120\r\n120\r\n");
    EXPECT_EQ(r.masterCount, 3u);
    EXPECT_EQ(r.inputCount, 2u);
}

TEST(JoinPassTest, OutputRecordsLongerThan64000BytesWrittenWhole) {
    const std::string field(60000, 'f');
    const std::string expected = field + "," + field + "," + field + "\r\n";
    EXPECT_EQ(join("k," + field + "\r\n", "k\r\n", "(1)(1)", "[B2,B2,B2]", false).output, expected);
}

}  // namespace
}  // namespace tabweld
