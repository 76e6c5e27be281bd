// TABWELD.exe's progress channel: with TABWELD_PROGRESS_HANDLE naming the
// inherited write end of a pipe, the engine writes its progress lines there
// (master, then join; each from 0 to its file's size); console text, output
// file and exit status are those of the same run without the variable; a
// value that names no usable handle, a pipe whose reader is gone, a pipe
// nobody reads and a handle of one of the run's own files change nothing.
// Its report channel, named by TABWELD_REPORT_HANDLE the same way: the
// report a completed run writes, and the same runs with it and without.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "scratch_folder.h"

namespace tabweld::gui::win32::testing {
namespace {

// Generous: the engine's start under Wine on a busy machine.
constexpr DWORD kEnds = 120000;

// Reads a pipe to its end on a thread of its own.
class PipeReader {
public:
    explicit PipeReader(HANDLE readEnd) : handle_(readEnd) {
        thread_ = std::thread([this] {
            char buffer[4096];
            DWORD got = 0;
            while (ReadFile(handle_, buffer, sizeof buffer, &got, nullptr) && got > 0) text_.append(buffer, got);
        });
    }
    ~PipeReader() {
        if (thread_.joinable()) thread_.join();
        CloseHandle(handle_);
    }
    std::string text() {
        if (thread_.joinable()) thread_.join();
        return text_;
    }

private:
    HANDLE handle_;
    std::string text_;
    std::thread thread_;
};

// A pipe whose write end a child inherits.
struct InheritedPipe {
    explicit InheritedPipe(DWORD size = 0) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        CreatePipe(&read, &write, &inherit, size);
        SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    }
    ~InheritedPipe() {
        closeRead();
        closeWrite();
    }
    void closeRead() {
        if (read) CloseHandle(read);
        read = nullptr;
    }
    void closeWrite() {
        if (write) CloseHandle(write);
        write = nullptr;
    }
    HANDLE read = nullptr;
    HANDLE write = nullptr;
};

struct RunResult {
    DWORD status = 0;
    std::string console;  // timestamps masked
    std::string output;
    bool operator==(const RunResult&) const = default;
};

void PrintTo(const RunResult& r, std::ostream* os) {
    *os << "status " << r.status << ", console \"" << r.console << "\", output \"" << r.output << "\"";
}

// The digits of the START and END lines' times as "#".
std::string maskTimes(std::string text) {
    for (size_t at = text.find("[TABWELD]"); at != std::string::npos; at = text.find("[TABWELD]", at + 1)) {
        const size_t end = std::min(text.find('\n', at), text.size());
        for (size_t i = text.find(':', at); i < end; ++i) {
            if (text[i] >= '0' && text[i] <= '9') text[i] = '#';
        }
    }
    return text;
}

class EngineProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.write(L"BASE.CSV", "code,name\r\nA01,Pen\r\nB02,Ink\r\nC09,Cap\r\n");
        folder_.write(L"MAST.CSV", "id,code,price\r\n1,A01,120\r\n2,B02,80\r\n");
        folder_.write(L"NOTCSV.CSV", "a,b\r\nc,d");
        std::string big;
        for (int i = 0; i < 60000; ++i) big += (i % 2 ? "A01,item " : "B02,item ") + std::to_string(i) + "\r\n";
        folder_.write(L"BIG.CSV", big);
    }
    void TearDown() override { SetEnvironmentVariableW(variable_, nullptr); }

    // The command line for names of files in the scratch folder and other
    // arguments as they are.
    std::wstring commandLine(const std::vector<std::wstring>& args) const {
        std::wstring line = L"\"" + besideThisProgram(L"TABWELD.exe") + L"\"";
        for (const std::wstring& a : args) {
            line += L" \"" + (a.ends_with(L".CSV") ? folder_.path(a) : a) + L"\"";
        }
        return line;
    }

    // Runs the engine with the variable set to `value` (none: unset); its
    // standard output and error into one pipe, standard input NUL.
    RunResult run(const std::vector<std::wstring>& args, const std::optional<std::wstring>& value) {
        DeleteFileW(folder_.path(L"OUT.CSV").c_str());
        SetEnvironmentVariableW(variable_, value ? value->c_str() : nullptr);
        InheritedPipe console;
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        const HANDLE nul = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                       OPEN_EXISTING, 0, nullptr);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = nul;
        startup.hStdOutput = console.write;
        startup.hStdError = console.write;
        PROCESS_INFORMATION process{};
        std::wstring line = commandLine(args);
        const BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                            nullptr, &startup, &process);
        SetEnvironmentVariableW(variable_, nullptr);
        CloseHandle(nul);
        console.closeWrite();
        RunResult result;
        EXPECT_TRUE(started);
        if (!started) return result;
        PipeReader reader(console.read);
        console.read = nullptr;  // the reader's now
        EXPECT_EQ(WaitForSingleObject(process.hProcess, kEnds), WAIT_OBJECT_0);
        GetExitCodeProcess(process.hProcess, &result.status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        result.console = maskTimes(reader.text());
        result.output = readBytes(folder_.path(L"OUT.CSV"));
        return result;
    }

    // Runs with a channel pipe read to its end: its text in *lines.
    RunResult runWithChannel(const std::vector<std::wstring>& args, std::string* lines) {
        InheritedPipe channel;
        const RunResult result = run(args, handleValue(channel.write));
        channel.closeWrite();
        PipeReader reader(channel.read);
        channel.read = nullptr;
        *lines = reader.text();
        return result;
    }

    static std::wstring handleValue(HANDLE handle) {
        return std::to_wstring(reinterpret_cast<uintptr_t>(handle));
    }

    ScratchFolder folder_;
    // The channel the tests name.
    const wchar_t* variable_ = L"TABWELD_PROGRESS_HANDLE";
};

TEST_F(EngineProgressTest, LinesFollowThePhasesOfARun) {
    std::string lines;
    const RunResult r = runWithChannel({L"BIG.CSV", L"MAST.CSV", L"OUT.CSV", L"(1)(2)", L"[B1,M3]"}, &lines);
    EXPECT_EQ(r.status, 0u) << r.console;
    const std::string bigSize = std::to_string(readBytes(folder_.path(L"BIG.CSV")).size());
    const std::string masterSize = std::to_string(readBytes(folder_.path(L"MAST.CSV")).size());
    // First and last lines of each phase; any lines between them belong to
    // the join and rise.
    ASSERT_TRUE(lines.starts_with("master 0 " + masterSize + "\nmaster " + masterSize + " " + masterSize +
                                  "\njoin 0 " + bigSize + "\n"))
        << lines;
    EXPECT_TRUE(lines.ends_with("\njoin " + bigSize + " " + bigSize + "\n")) << lines;
    unsigned long long last = 0;
    size_t at = lines.find("join ");
    for (; at != std::string::npos; at = lines.find("join ", at + 1)) {
        const size_t space = lines.find(' ', at + 5);
        ASSERT_NE(space, std::string::npos);
        const unsigned long long done = std::stoull(lines.substr(at + 5, space - at - 5));
        EXPECT_GE(done, last);
        last = done;
        EXPECT_EQ(lines.substr(space + 1, lines.find('\n', space) - space - 1), bigSize);
    }
}

TEST_F(EngineProgressTest, RunsAreTheSameWithAndWithoutTheChannel) {
    const std::vector<std::vector<std::wstring>> runs = {
        {L"BASE.CSV", L"MAST.CSV", L"OUT.CSV", L"(1)(2)", L"[B1,B2,M3]"},
        {L"BASE.CSV", L"MAST.CSV", L"OUT.CSV", L"(1)(2)", L"[B1,B2,M3]", L"-L"},
        {L"BASE.CSV", L"NOTCSV.CSV", L"OUT.CSV", L"(1)(2)", L"[B1,B2,M3]"},
        {L"BASE.CSV", L"MAST.CSV", L"OUT.CSV", L"(1)"},
    };
    for (const auto& args : runs) {
        const RunResult without = run(args, std::nullopt);
        std::string lines;
        EXPECT_EQ(runWithChannel(args, &lines), without) << utf8Text(args[1]);
    }
}

TEST_F(EngineProgressTest, UnusableValuesChangeNothing) {
    const std::vector<std::wstring> args = {L"BIG.CSV", L"MAST.CSV", L"OUT.CSV", L"(1)(2)", L"[B1,M3]"};
    const RunResult without = run(args, std::nullopt);
    ASSERT_EQ(without.status, 0u);
    for (const wchar_t* value : {L"", L"garbage", L"-4", L"0", L"4x", L"123456", L"4294967300",
                                 L"99999999999999999999999"}) {
        EXPECT_EQ(run(args, value), without) << utf8Text(value);
    }
    // The read end of a pipe cannot be written.
    InheritedPipe readOnly;
    SetHandleInformation(readOnly.read, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    EXPECT_EQ(run(args, handleValue(readOnly.read)), without);
}

TEST_F(EngineProgressTest, BrokenOrUnreadPipeChangesNothing) {
    const std::vector<std::wstring> args = {L"BIG.CSV", L"MAST.CSV", L"OUT.CSV", L"(1)(2)", L"[B1,M3]"};
    const RunResult without = run(args, std::nullopt);
    {
        InheritedPipe gone;
        gone.closeRead();
        EXPECT_EQ(run(args, handleValue(gone.write)), without) << "reader gone";
    }
    {
        // The smallest pipe, never read: its first line cannot go in whole.
        InheritedPipe unread(1);
        EXPECT_EQ(run(args, handleValue(unread.write)), without) << "never read";
    }
}

// A channel that is an input file of the run itself (read-write, or opened
// to append) gets no lines: the inputs stay as they were and the run is the
// one without the channel.
TEST_F(EngineProgressTest, ChannelOnAnInputOfTheRunWritesNothing) {
    const std::vector<std::wstring> args = {L"BIG.CSV", L"MAST.CSV", L"OUT.CSV", L"(1)(2)", L"[B1,M3]"};
    const RunResult without = run(args, std::nullopt);
    ASSERT_EQ(without.status, 0u);
    const std::string base = readBytes(folder_.path(L"BIG.CSV"));
    const std::string master = readBytes(folder_.path(L"MAST.CSV"));
    struct Case {
        const wchar_t* file;
        DWORD access;
    };
    for (const Case& c : {Case{L"BIG.CSV", GENERIC_READ | GENERIC_WRITE}, Case{L"BIG.CSV", FILE_APPEND_DATA},
                          Case{L"MAST.CSV", GENERIC_WRITE}}) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        const HANDLE channel = CreateFileW(folder_.path(c.file).c_str(), c.access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           &inherit, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(channel, INVALID_HANDLE_VALUE) << utf8Text(c.file);
        EXPECT_EQ(run(args, handleValue(channel)), without) << utf8Text(c.file) << " access " << c.access;
        CloseHandle(channel);
        EXPECT_EQ(readBytes(folder_.path(L"BIG.CSV")), base) << utf8Text(c.file) << " access " << c.access;
        EXPECT_EQ(readBytes(folder_.path(L"MAST.CSV")), master) << utf8Text(c.file) << " access " << c.access;
    }
}

class EngineReportTest : public EngineProgressTest {
protected:
    EngineReportTest() { variable_ = L"TABWELD_REPORT_HANDLE"; }
};

TEST_F(EngineReportTest, CompletedRunWritesItsReport) {
    folder_.write(L"QUOTED.CSV", "code,name\r\n\"A01\",Pen\r\nB02,Ink\r\nC09,Cap\r\n");
    std::string report;
    const RunResult r = runWithChannel({L"QUOTED.CSV", L"MAST.CSV", L"OUT.CSV", L"(1)(2)", L"[B1,M3]"}, &report);
    EXPECT_EQ(r.status, 0u) << r.console;
    EXPECT_EQ(report,
              "matched 2\nunmatched 2\nduplicates 0\nunmatched \"%22A01%22\"\nunmatched \"C09\"\n"
              "near quotes \"%22A01%22\" \"A01\"\nmaster \"code\"\nmaster \"A01\"\nmaster \"B02\"\n");
    // A failed run writes nothing.
    const RunResult failed = runWithChannel({L"BASE.CSV", L"NOTCSV.CSV", L"OUT.CSV", L"(1)(2)", L"[B1]"}, &report);
    EXPECT_NE(failed.status, 0u);
    EXPECT_EQ(report, "");
}

TEST_F(EngineReportTest, RunsAreTheSameWithAndWithoutTheChannel) {
    const std::vector<std::vector<std::wstring>> runs = {
        {L"BIG.CSV", L"MAST.CSV", L"OUT.CSV", L"(1)(2)", L"[B1,M3]", L"-L"},
        {L"BASE.CSV", L"MAST.CSV", L"OUT.CSV", L"(1)(2)", L"[B1,B2,M3]"},
        {L"BASE.CSV", L"NOTCSV.CSV", L"OUT.CSV", L"(1)(2)", L"[B1,B2,M3]"},
    };
    for (const auto& args : runs) {
        const RunResult without = run(args, std::nullopt);
        std::string report;
        EXPECT_EQ(runWithChannel(args, &report), without) << utf8Text(args[0]);
        InheritedPipe gone;
        gone.closeRead();
        EXPECT_EQ(run(args, handleValue(gone.write)), without) << utf8Text(args[0]) << ", reader gone";
    }
}

}  // namespace
}  // namespace tabweld::gui::win32::testing
