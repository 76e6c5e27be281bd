// What only the Windows engine does, tested on TABWELD.exe under Wine (the
// test program runs on Linux and starts the engine through Wine's launcher,
// as named by TABWELD_TEST_ENGINE and TABWELD_TEST_RUNNER):
// - a path with characters outside code page 932 works (the command line
//   is taken as UTF-16 and files are opened by their wide names);
// - the Windows devices NUL and CON are outputs, not refused as inputs;
// - the exit status after an error is -1 as cmd.exe sees it.
#include <gtest/gtest.h>

#include <string>

#include "console_text.h"
#include "engine_process.h"
#include "sample_files.h"
#include "scratch_dir.h"

namespace tabweld::testing {
namespace {

class WindowsEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (engineRunner() == nullptr) GTEST_SKIP() << "runs only against TABWELD.exe under Wine";
    }
};

TEST_F(WindowsEngineTest, PathsOutsideCodePage932Work) {
    ScratchDir dir;
    // Greek, a Latin letter with umlaut and an emoji: none of them in
    // code page 932.
    const std::string base = dir.path("b\xC3\xA4se-\xF0\x9F\x98\x80.csv");
    const std::string master = dir.path("\xCE\xA9-master.csv");
    const std::string output = dir.path("out-\xC3\xA4.csv");
    writeFile(base, kBase);
    writeFile(master, kMaster);
    const EngineRun run = runEngine({base, master, output, kKeys, kItems, "-L"});
    EXPECT_EQ(run.status, 0) << run.console;
    EXPECT_EQ(maskTimestamps(run.console), completedRun(5, 4, 5));
    EXPECT_EQ(readFile(output), kLeftJoinOutput);
}

TEST_F(WindowsEngineTest, DevicesAreOutputs) {
    ScratchDir dir;
    writeFile(dir.path("base.csv"), kBase);
    writeFile(dir.path("master.csv"), kMaster);
    for (const char* device : {"NUL", "nul"}) {
        const EngineRun run = runEngine({dir.path("base.csv"), dir.path("master.csv"), device, kKeys, kItems});
        EXPECT_EQ(run.status, 0) << device;
        EXPECT_EQ(maskTimestamps(run.console), completedRun(5, 4, 4)) << device;
    }
}

// The engine's path as Windows names it: Wine maps the Unix root to Z:.
std::string windowsPath(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

TEST_F(WindowsEngineTest, ExitStatusIsMinusOneForCmd) {
    // cmd.exe runs the engine without arguments (the usage text) and shows
    // the exit status it saw.
    EngineOptions options;
    options.program = "cmd";
    const EngineRun run =
        runEngine({"/c", windowsPath(enginePath()) + " > NUL & echo status=%ERRORLEVEL%"}, options);
    EXPECT_NE(run.console.find("status=-1"), std::string::npos) << run.console;
}

}  // namespace
}  // namespace tabweld::testing
