// Missing permissions: an input file the program may not read, an output
// directory or file it may not write. Tests run as root, who may do all of
// that, so the program runs as the user nobody (privileges dropped in the
// child before exec); as any other user it runs as that user. Each failure
// gives its open message and exit status 255 before the START line, creates
// no file and changes none.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "console_text.h"
#include "engine_process.h"
#include "sample_files.h"
#include "scratch_dir.h"

namespace tabweld::testing {
namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

bool dropToNobody() {
    if (::getuid() != 0) return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNogroup) == 0 && ::setuid(kNobody) == 0;
}

// Whether a child can drop its privileges here (not in every container).
bool canDropPrivileges() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(dropToNobody() ? 0 : 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

enum class Denied { kBaseRead, kMasterRead, kOutputDirWrite, kOutputFileWrite };

struct PermissionCase {
    const char* name;
    Denied denied;
    const char* message;
};

// Test names and failure messages show the case by its name.
void PrintTo(const PermissionCase& c, std::ostream* os) { *os << c.name; }

class PermissionTest : public ::testing::TestWithParam<PermissionCase> {
protected:
    void SetUp() override {
        if (!canDropPrivileges()) GTEST_SKIP() << "cannot drop privileges to nobody here";
        // A copy of the program that the user nobody can reach: the build
        // directory may lie below a directory closed to others.
        program_ = dir_.path("TABWELD");
        std::filesystem::copy_file(enginePath(), program_);
        ::chmod(program_.c_str(), 0755);
        ASSERT_EQ(::mkdir(dir_.path("out").c_str(), 0777), 0);
        ::chmod(dir_.path("out").c_str(), 0777);
        writeFile(dir_.path("base.csv"), kBase);
        writeFile(dir_.path("master.csv"), kMaster);
        ::chmod(dir_.path("base.csv").c_str(), 0644);
        ::chmod(dir_.path("master.csv").c_str(), 0644);
    }

    EngineRun runAsNobody(const std::string& output) {
        EngineOptions options;
        options.program = program_;
        options.inChild = dropToNobody;
        const EngineRun run = runEngine(
            {dir_.path("base.csv"), dir_.path("master.csv"), output, kKeys, kItems, "-L"}, options);
        EXPECT_NE(run.status, kExecFailed) << "the user nobody cannot run " << program_;
        return run;
    }

    ScratchDir dir_;
    std::string program_;
};

// Without the denial, the same run as the same user completes.
TEST_F(PermissionTest, RunsWhereAllowed) {
    const EngineRun run = runAsNobody(dir_.path("out/out.csv"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(maskTimestamps(run.console), completedRun(5, 4, 5));
    EXPECT_EQ(readFile(dir_.path("out/out.csv")), kLeftJoinOutput);
}

TEST_P(PermissionTest, ReportsTheFileThatCannotBeOpened) {
    const PermissionCase& c = GetParam();
    std::string output = dir_.path("out/out.csv");
    switch (c.denied) {
        case Denied::kBaseRead:
            ::chmod(dir_.path("base.csv").c_str(), 0);
            break;
        case Denied::kMasterRead:
            ::chmod(dir_.path("master.csv").c_str(), 0);
            break;
        case Denied::kOutputDirWrite:
            ::chmod(dir_.path("out").c_str(), 0555);
            break;
        case Denied::kOutputFileWrite:
            writeFile(output, "kept\r\n");
            ::chmod(output.c_str(), 0444);
            break;
    }

    const EngineRun run = runAsNobody(output);

    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.console, cp932(c.message));
    EXPECT_EQ(readFile(dir_.path("base.csv")), kBase);
    EXPECT_EQ(readFile(dir_.path("master.csv")), kMaster);
    if (c.denied == Denied::kOutputFileWrite) {
        EXPECT_EQ(readFile(output), "kept\r\n");
    } else {
        EXPECT_FALSE(exists(output));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Denied, PermissionTest,
    ::testing::Values(
        PermissionCase{"BaseUnreadable", Denied::kBaseRead, "ベースファイルのオープンに失敗しました。"},
        PermissionCase{"MasterUnreadable", Denied::kMasterRead, "マスタファイルのオープンに失敗しました。"},
        PermissionCase{"OutputDirectoryReadOnly", Denied::kOutputDirWrite,
                       "出力ファイルのオープンに失敗しました。"},
        PermissionCase{"OutputFileReadOnly", Denied::kOutputFileWrite,
                       "出力ファイルのオープンに失敗しました。"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tabweld::testing
