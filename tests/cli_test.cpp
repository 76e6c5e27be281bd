// End-to-end runs of the built TABWELD program: console bytes (timestamps
// masked), exit status and the output file, byte for byte.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "messages.h"

namespace tabweld {
namespace {

namespace fs = std::filesystem;

struct RunResult {
    std::string console;  // as printed, timestamps masked
    int status = -1;
};

// Replaces every "dddd/dd/dd dd:dd:dd" by "YYYY/MM/DD hh:mm:ss".
std::string maskTimes(std::string text) {
    static const std::string shape = "dddd/dd/dd dd:dd:dd";
    static const std::string mask = "YYYY/MM/DD hh:mm:ss";
    for (size_t i = 0; i + shape.size() <= text.size(); ++i) {
        bool matches = true;
        for (size_t k = 0; k < shape.size() && matches; ++k) {
            const char c = text[i + k];
            matches = shape[k] == 'd' ? (c >= '0' && c <= '9') : c == shape[k];
        }
        if (matches) text.replace(i, shape.size(), mask);
    }
    return text;
}

RunResult runEngine(const std::vector<std::string>& args) {
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(TABWELD_PATH));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(TABWELD_PATH, argv.data());
        _exit(127);
    }
    close(out[1]);
    RunResult r;
    char buf[4096];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) r.console.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    r.console = maskTimes(r.console);
    return r;
}

std::string cp932(const std::string& utf8) { return toCp932(utf8); }

const std::string kStart = "[TABWELD]START:YYYY/MM/DD hh:mm:ss\n";
const std::string kEnd = "[TABWELD]END  :YYYY/MM/DD hh:mm:ss\n";

std::string counts(const char* in, const char* master, const char* out) {
    return cp932(std::string("入力件数  ：[") + in + "]\nマスタ件数：[" + master + "]\n出力件数  ：[" + out + "]\n");
}

const char kBase[] = "code,name,qty\r\nA01,Pen,3\r\nB02,Ink,5\r\nC09,Cap\r\nA01,Pad,1\r\n";
const char kMaster[] = "id,code,price,maker\r\n1,A01,120,K1\r\n2,B02\r\n3,A01,150,K3\r\n";
const char kInner[] = "code,name,price,qty\r\nA01,Pen,120,3\r\nB02,Ink,,5\r\nA01,Pad,120,1\r\n";
const char kLeft[] = "code,name,price,qty\r\nA01,Pen,120,3\r\nB02,Ink,,5\r\nC09,Cap,,\r\nA01,Pad,120,1\r\n";

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tabweld_cli_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        write("BASE.CSV", kBase);
        write("MAST.CSV", kMaster);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::optional<std::string> read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    RunResult run(const std::string& keys = "(1)(2)", const std::string& items = "[B1,B2,M3,B3]",
                  std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {path("BASE.CSV"), path("MAST.CSV"), path("OUT.CSV"), keys, items};
        args.insert(args.end(), extra.begin(), extra.end());
        return runEngine(args);
    }

    fs::path dir_;
};

TEST_F(CliTest, InnerJoinOfWorkedExample) {
    const RunResult r = run();
    EXPECT_EQ(r.console, kStart + counts("00000005", "00000004", "00000004") + kEnd);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read("OUT.CSV"), kInner);
}

TEST_F(CliTest, LeftJoinInEitherLetterCase) {
    for (const char* option : {"-L", "-l"}) {
        const RunResult r = run("(1)(2)", "[B1,B2,M3,B3]", {option});
        EXPECT_EQ(r.console, kStart + counts("00000005", "00000004", "00000005") + kEnd) << option;
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(read("OUT.CSV"), kLeft);
    }
}

// Every argument list that gets the usage text: nothing opened or created.
TEST_F(CliTest, UsageTextForWrongArguments) {
    const std::string usage = messageBytes(Message::kUsage);
    const std::string b = path("BASE.CSV"), m = path("MAST.CSV"), o = path("OUT.CSV");
    const std::vector<std::vector<std::string>> cases = {
        {},
        {b, m, o, "(1)(2)"},
        {b, m, o, "(1)(2)", "[B1]", "-L", "-L"},
        {b, m, o, "(1)(2)", "[B1]", "-L "},
        {b, m, o, "(1)(2)", "[B1]", "--L"},
        {b, m, o, "(1)(2)", "[B1]", "L"},
        {b, m, o, "(1)(2)", "[B1]", ""},
    };
    for (const auto& args : cases) {
        const RunResult r = runEngine(args);
        EXPECT_EQ(r.console, usage) << args.size() << " arguments";
        EXPECT_EQ(r.status, 255);
        EXPECT_FALSE(fs::exists(o));
    }
}

struct FailureCase {
    std::string name;
    std::string base;  // file names in the test folder, or absolute paths
    std::string master;
    std::string output;
    std::string keys;
    std::string items;
    std::string console;  // UTF-8, "<START>" for the start line
    bool outputCreated;
};

// Names the case in test listings.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class CliFailureTest : public CliTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CliFailureTest, PrintsOneMessageAndExits255) {
    const FailureCase& c = GetParam();
    write("NOTCSV.CSV", "a,b\r\nc,d");
    write("HALF.CSV", "A01,x\r\nB02,y\r\nA01");
    fs::create_directories(path("DIR"));
    auto resolve = [&](const std::string& p) { return p.starts_with("/") ? p : path(p); };
    const RunResult r = runEngine({resolve(c.base), resolve(c.master), resolve(c.output), c.keys, c.items});
    std::string expected = c.console;
    const std::string marker = "<START>";
    std::string console;
    if (expected.starts_with(marker)) {
        console = kStart + cp932(expected.substr(marker.size()));
    } else {
        console = cp932(expected);
    }
    EXPECT_EQ(r.console, console);
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(fs::exists(resolve(c.output)), c.outputCreated);
    EXPECT_EQ(read("BASE.CSV"), kBase);
    EXPECT_EQ(read("MAST.CSV"), kMaster);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CliFailureTest,
    ::testing::Values(
        FailureCase{"JoinKeysWrong", "BASE.CSV", "MAST.CSV", "OUT.CSV", "(1)", "[B1]", "結合項目に誤りがあります。", false},
        FailureCase{"BothTextsWrongReportsJoinKeys", "BASE.CSV", "MAST.CSV", "OUT.CSV", "(1)", "[X1]",
                    "結合項目に誤りがあります。", false},
        FailureCase{"ItemsCheckedBeforeAnyFile", "MISSING.CSV", "MAST.CSV", "OUT.CSV", "(1)(2)", "[B1",
                    "出力項目に誤りがあります。", false},
        FailureCase{"ItemColumnZero", "BASE.CSV", "MAST.CSV", "OUT.CSV", "(1)(2)", "[M2,B]",
                    "出力項目に誤りがあります。", false},
        FailureCase{"BaseMissing", "MISSING.CSV", "MAST.CSV", "OUT.CSV", "(1)(2)", "[B1]",
                    "ベースファイルのオープンに失敗しました。", false},
        FailureCase{"BaseIsDirectory", "DIR", "MAST.CSV", "OUT.CSV", "(1)(2)", "[B1]",
                    "ベースファイルのオープンに失敗しました。", false},
        FailureCase{"MasterMissing", "BASE.CSV", "MISSING.CSV", "OUT.CSV", "(1)(2)", "[B1]",
                    "マスタファイルのオープンに失敗しました。", false},
        FailureCase{"MasterIsDirectory", "BASE.CSV", "DIR", "OUT.CSV", "(1)(2)", "[B1]",
                    "マスタファイルのオープンに失敗しました。", false},
        FailureCase{"OutputCannotBeCreated", "BASE.CSV", "MAST.CSV", "NODIR/OUT.CSV", "(1)(2)", "[B1]",
                    "出力ファイルのオープンに失敗しました。", false},
        FailureCase{"OutputIsDirectory", "BASE.CSV", "MAST.CSV", "DIR", "(1)(2)", "[B1]",
                    "出力ファイルのオープンに失敗しました。", true},
        FailureCase{"OutputIsBase", "BASE.CSV", "MAST.CSV", "BASE.CSV", "(1)(2)", "[B1]",
                    "出力ファイルが入力ファイルと同じです。", true},
        FailureCase{"OutputIsBaseSpelledOtherwise", "BASE.CSV", "MAST.CSV", "DIR/../BASE.CSV", "(1)(2)", "[B1]",
                    "出力ファイルが入力ファイルと同じです。", true},
        FailureCase{"OutputIsMaster", "BASE.CSV", "MAST.CSV", "MAST.CSV", "(1)(2)", "[B1]",
                    "出力ファイルが入力ファイルと同じです。", true},
        FailureCase{"MasterNotCsv", "BASE.CSV", "NOTCSV.CSV", "OUT.CSV", "(1)(2)", "[B1]",
                    "<START>マスタファイルがＣＳＶファイルではありません", true},
        FailureCase{"BaseNotCsv", "NOTCSV.CSV", "MAST.CSV", "OUT.CSV", "(1)(2)", "[B1]",
                    "<START>ベースファイルがＣＳＶファイルではありません", true},
        FailureCase{"DiskFull", "BASE.CSV", "MAST.CSV", "/dev/full", "(1)(2)", "[B1]",
                    "<START>出力ファイルの書き込みに失敗しました。", true}),
    [](const auto& info) { return info.param.name; });

TEST_F(CliTest, BaseNotCsvKeepsRecordsWrittenBefore) {
    write("HALF.CSV", "A01,x\r\nB02,y\r\nA01");
    const RunResult r = runEngine({path("HALF.CSV"), path("MAST.CSV"), path("OUT.CSV"), "(1)(2)", "[B2,M3]"});
    EXPECT_EQ(r.console, kStart + cp932("ベースファイルがＣＳＶファイルではありません"));
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(read("OUT.CSV"), "x,120\r\ny,\r\n");
}

TEST_F(CliTest, MasterNotCsvLeavesOutputEmpty) {
    write("HALF.CSV", "1,A01,120\r\n2,B02");
    const RunResult r = runEngine({path("BASE.CSV"), path("HALF.CSV"), path("OUT.CSV"), "(1)(2)", "[B1]"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(read("OUT.CSV"), "");
}

// The same file reached through links: refused before the output is created,
// so the input stays whole.
TEST_F(CliTest, OutputThroughLinksToAnInputIsRefused) {
    fs::create_symlink(path("BASE.CSV"), path("SYMLINK.CSV"));
    fs::create_hard_link(path("MAST.CSV"), path("HARDLINK.CSV"));
    for (const char* link : {"SYMLINK.CSV", "HARDLINK.CSV"}) {
        const RunResult r =
            runEngine({path("BASE.CSV"), path("MAST.CSV"), path(link), "(1)(2)", "[B1]"});
        EXPECT_EQ(r.console, cp932("出力ファイルが入力ファイルと同じです。")) << link;
        EXPECT_EQ(r.status, 255);
    }
    EXPECT_EQ(read("BASE.CSV"), kBase);
    EXPECT_EQ(read("MAST.CSV"), kMaster);
}

TEST_F(CliTest, DevicesAreNotRefusedAsOutput) {
    const RunResult r = runEngine({path("BASE.CSV"), path("MAST.CSV"), "/dev/null", "(1)(2)", "[B1]"});
    EXPECT_EQ(r.console, kStart + counts("00000005", "00000004", "00000004") + kEnd);
    EXPECT_EQ(r.status, 0);
}

TEST_F(CliTest, EmptyBaseFileCompletes) {
    write("EMPTY.CSV", "");
    const RunResult r = runEngine({path("EMPTY.CSV"), path("MAST.CSV"), path("OUT.CSV"), "(1)(2)", "[B1]"});
    EXPECT_EQ(r.console, kStart + counts("00000000", "00000004", "00000000") + kEnd);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read("OUT.CSV"), "");
}

TEST_F(CliTest, RecordOver63999BytesIsNotCsv) {
    // A joined record: its first line is short, the second would overflow.
    write("LONG.CSV", "A01,x\r\nB02\n" + std::string(64000, 'y') + "\r\n");
    const RunResult r = runEngine({path("LONG.CSV"), path("MAST.CSV"), path("OUT.CSV"), "(1)(2)", "[B2]"});
    EXPECT_EQ(r.console, kStart + cp932("ベースファイルがＣＳＶファイルではありません"));
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(read("OUT.CSV"), "x\r\n");
}

TEST_F(CliTest, FieldOver4095BytesWrittenWhole) {
    const std::string longField(5000, 'z');
    write("WIDE.CSV", "A01," + longField + "\r\n");
    const RunResult r = runEngine({path("WIDE.CSV"), path("MAST.CSV"), path("OUT.CSV"), "(1)(2)", "[B2,M3]"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read("OUT.CSV"), longField + ",120\r\n");
}

}  // namespace
}  // namespace tabweld
