// The dialog's platform layer on Windows: the engine's process (its
// arguments arrive exactly, whatever they hold, from a folder whose name
// has blanks and Hangul; its console encoding is asked for; its standard
// input is empty; Ctrl+Break reaches it; it can be ended at once), code
// page 932 decoding, the file system calls and the folder kept in the
// registry. Stand-in programs play the engine: echo_arguments.exe, and
// progress_engine.exe for the progress and the report channel (each reaches
// its handler, before the end, the report whole however large; closed early
// it is not the end of the run; not asked for, the engine gets no channel).
#include "code_page.h"
#include "engine_process.h"
#include "file_system.h"
#include "process_reports.h"
#include "registry_folder_store.h"
#include "run_policy.h"
#include "scratch_folder.h"
#include "wide_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace tabweld::gui::win32::testing {
namespace {

using Reported = tabweld::gui::test::ProcessReports;

const std::vector<std::string> awkwardArguments = {
    "",
    "plain",
    "two words",
    "C:\\dir\\",
    "\\\\server\\share\\\\",
    "a\"b",
    "a\\\"b\\\\\"c",
    "\"",
    "\\",
    "50% %PATH% & | < > ^ ( ) !",
    "ベース (1).csv",
    "기본 파일.csv",
    "(1,3)(2,1)",
    "[B1,M2]",
    "-L",
};

std::vector<std::string> expectedItems(const std::vector<std::string>& arguments) {
    std::vector<std::string> items = arguments;
    items.push_back(std::string("TABWELD_CONSOLE_ENCODING=") + consoleEncodingValue);
    items.push_back("stdin=0");
    return items;
}

EngineLaunch launchOf(const std::wstring& program, const std::vector<std::string>& arguments) {
    return {utf8Text(program), arguments, {{consoleEncodingVariable, consoleEncodingValue}}};
}

TEST(EngineProcessTest, ArgumentsArriveExactlyWithTheEncodingAndAnEmptyInput) {
    EngineProcess process;
    Reported reported;
    ASSERT_TRUE(process.start(launchOf(besideThisProgram(L"echo_arguments.exe"), awkwardArguments),
                              reported.output(), reported.end()));
    const std::optional<ProcessEnd> end = reported.waitForEnd();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->code, 0);
    EXPECT_EQ(reported.items(), expectedItems(awkwardArguments));
}

// The program's full path is quoted on the command line: a folder with
// blanks and Hangul in its name starts the program in it, not another.
TEST(EngineProcessTest, ProgramInAFolderWithBlanksAndHangul) {
    ScratchFolder folder;
    CreateDirectoryW(folder.path(L"my 프로그램 (x86)").c_str(), nullptr);
    const std::wstring program = folder.path(L"my 프로그램 (x86)\\echo_arguments.exe");
    ASSERT_TRUE(CopyFileW(besideThisProgram(L"echo_arguments.exe").c_str(), program.c_str(), FALSE));
    EngineProcess process;
    Reported reported;
    ASSERT_TRUE(process.start(launchOf(program, {"x y"}), reported.output(), reported.end()));
    ASSERT_TRUE(reported.waitForEnd());
    EXPECT_EQ(reported.items(), expectedItems({"x y"}));
}

TEST(EngineProcessTest, MissingProgramIsNotStarted) {
    ScratchFolder folder;
    EngineProcess process;
    Reported reported;
    EXPECT_FALSE(process.start(launchOf(folder.path(L"TABWELD.exe"), {}), reported.output(), reported.end()));
}

// Asked to end, the program gets Ctrl+Break, unless the request says it
// could not be made (as it cannot from a program with a console of its own,
// as this test program is, or under Wine): then it is still running. Ended
// at once, it is gone.
TEST(EngineProcessTest, AskedToEndItGetsCtrlBreakOrIsToldNotKilledItEnds) {
    EngineProcess process;
    Reported reported;
    ASSERT_TRUE(process.start(launchOf(besideThisProgram(L"echo_arguments.exe"), {"--wait-for-break"}),
                              reported.output(), reported.end()));
    ASSERT_TRUE(reported.waitForOutput(std::string("waiting", 8)));
    if (process.askToEnd()) {
        const std::optional<ProcessEnd> end = reported.waitForEnd();
        ASSERT_TRUE(end);
        EXPECT_EQ(end->code, 3);
        EXPECT_EQ(reported.items(), (std::vector<std::string>{"waiting", "break"}));
        return;
    }
    process.kill();
    const std::optional<ProcessEnd> end = reported.waitForEnd();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->code, 1);
    EXPECT_EQ(reported.items(), (std::vector<std::string>{"waiting"}));
}

// --- Code page 932 ------------------------------------------------------------

struct ChannelCase {
    const char* name;
    bool report;                         // the report channel, not the progress channel
    bool asked;
    std::vector<std::string> arguments;  // progress_engine.exe's after its channel
    std::string output;                  // after its "channel=" line
    std::string bytes;                   // what reaches the channel's handler
};

// The lines "1" to "n", each ended by a line feed.
std::string countedLines(int n) {
    std::string lines;
    for (int i = 1; i <= n; ++i) lines += std::to_string(i) + '\n';
    return lines;
}

class ChannelTest : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(ChannelTest, BytesReachTheirHandlerAndTheRunGoesOn) {
    const ChannelCase& c = GetParam();
    // A value the dialog itself was started with names nothing of the
    // engine's.
    SetEnvironmentVariableW(L"TABWELD_PROGRESS_HANDLE", L"4");
    SetEnvironmentVariableW(L"TABWELD_REPORT_HANDLE", L"4");
    std::vector<std::string> arguments = c.arguments;
    if (c.report) arguments.insert(arguments.begin(), "--report");
    EngineLaunch launch = launchOf(besideThisProgram(L"progress_engine.exe"), arguments);
    // The other channel is asked for too: each channel's bytes reach its
    // own handler alone.
    launch.progress = c.report || c.asked;
    launch.report = !c.report || c.asked;
    EngineProcess process;
    Reported reported;
    const bool started =
        process.start(launch, reported.output(), reported.end(), reported.progress(), reported.report());
    SetEnvironmentVariableW(L"TABWELD_PROGRESS_HANDLE", nullptr);
    SetEnvironmentVariableW(L"TABWELD_REPORT_HANDLE", nullptr);
    ASSERT_TRUE(started);
    const std::optional<ProcessEnd> end = reported.waitForEnd();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->code, 0);
    const std::string text = reported.text();
    const std::size_t firstLine = text.find('\n');
    ASSERT_NE(firstLine, std::string::npos) << text;
    const std::string channel = text.substr(0, firstLine);
    if (c.asked) {
        EXPECT_TRUE(channel.starts_with("channel=") && channel != "channel=none" && channel != "channel=4")
            << channel;
    } else {
        EXPECT_EQ(channel, "channel=none");
    }
    EXPECT_EQ(text.substr(firstLine + 1), c.output);
    EXPECT_EQ(c.report ? reported.reportText() : reported.progressText(), c.bytes);
    EXPECT_EQ(c.report ? reported.progressText() : reported.reportText(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelTest,
    ::testing::Values(
        ChannelCase{"Reported", false, true, {"master 0 10", "master 10 10", "join 0 -", "join 5 -"},
                    "written\nwritten\nwritten\nwritten\n", "master 0 10\nmaster 10 10\njoin 0 -\njoin 5 -\n"},
        ChannelCase{"ClosedEarly", false, true, {"master 0 -", "close", "join 0 -"}, "written\nclosed\nfailed\n",
                    "master 0 -\n"},
        ChannelCase{"NeverUsed", false, true, {}, "", ""},
        ChannelCase{"NotAsked", false, false, {"master 0 10"}, "", ""},
        ChannelCase{"Report", true, true, {"matched 3", "unmatched 1"}, "written\nwritten\n",
                    "matched 3\nunmatched 1\n"},
        // Written just before the engine ends, more than a pipe holds.
        ChannelCase{"LargeReportAtTheEnd", true, true, {"lines=40000"}, "written\n", countedLines(40000)},
        ChannelCase{"ReportClosedEarly", true, true, {"matched 2", "close", "unmatched 0"},
                    "written\nclosed\nfailed\n", "matched 2\n"},
        ChannelCase{"ReportNotAsked", true, false, {"matched 3"}, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CodePageTest, DecodesCodePage932AndReplacesEachInvalidSequence) {
    const std::pair<std::string, std::string> texts[] = {
        {"", ""},
        {"code,\x83\x79\x83\x93\r\n", "code,ペン\r\n"},
        {"\x93\x8C\x8B\x9E\x95\xB6\x8B\xEF", "東京文具"},
        {"\xB1\xB2", "ｱｲ"},
        // A lead byte without its trail, one alone at the end, a byte no
        // character begins with: one U+FFFD each, the rest decoded.
        {"a\x83 b", "a\xEF\xBF\xBD b"},
        {"x\x81", "x\xEF\xBF\xBD"},
        {"\xFF" "A", "\xEF\xBF\xBD" "A"},
    };
    for (const auto& [bytes, text] : texts) EXPECT_EQ(codePage932ToUtf8(bytes), text) << bytes;
}

// --- File system --------------------------------------------------------------

TEST(FileSystemTest, KindsStampsListingReadingAndRemoving) {
    ScratchFolder folder;
    const std::string file = utf8Text(folder.write(L"기본.csv", "a,b\r\n"));
    CreateDirectoryW(folder.path(L"sub").c_str(), nullptr);
    EXPECT_EQ(pathKind(file), PathKind::RegularFile);
    EXPECT_EQ(pathKind(folder.utf8(L"sub")), PathKind::Directory);
    EXPECT_EQ(pathKind(folder.utf8(L"missing.csv")), PathKind::Missing);
    EXPECT_EQ(pathKind(""), PathKind::Missing);
    EXPECT_EQ(pathKind("NUL"), PathKind::Special);
    EXPECT_TRUE(isOpenableDirectory(folder.utf8(L"sub")));
    EXPECT_FALSE(isOpenableDirectory(file));

    std::vector<std::string> names;
    for (const DirectoryEntry& entry : listDirectory(folder.utf8())) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"sub", "기본.csv"}));

    {
        RegularFileReader reader(file);
        ASSERT_EQ(reader.opened(), RegularFileReader::Opened::Ok);
        char buffer[16];
        EXPECT_EQ(reader.read(buffer, sizeof buffer), 5);
        EXPECT_EQ(reader.read(buffer, sizeof buffer), 0);
    }
    EXPECT_EQ(RegularFileReader(folder.utf8(L"sub")).opened(), RegularFileReader::Opened::Failed);
    EXPECT_EQ(RegularFileReader("NUL").opened(), RegularFileReader::Opened::NotRegular);

    const FileStamp before = fileStamp(file);
    EXPECT_TRUE(before.present);
    EXPECT_EQ(fileStamp(file), before);
    folder.write(L"기본.csv", "a,b,c\r\n");
    EXPECT_NE(fileStamp(file), before);
    EXPECT_FALSE(fileStamp(folder.utf8(L"sub")).present);
    EXPECT_TRUE(removeFile(file));
    EXPECT_FALSE(entryExists(file));
    EXPECT_FALSE(removeFile(file));
}

// --- The folder kept ----------------------------------------------------------

TEST(RegistryFolderStoreTest, KeepsTheFolderBetweenStores) {
    const std::wstring key = L"Software\\TABWELD-test-" + std::to_wstring(GetCurrentProcessId());
    EXPECT_EQ(RegistryFolderStore(key).load(), "");
    RegistryFolderStore(key).save("C:\\データ\\기본\\");
    EXPECT_EQ(RegistryFolderStore(key).load(), "C:\\データ\\기본\\");
    RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
}

}  // namespace
}  // namespace tabweld::gui::win32::testing
