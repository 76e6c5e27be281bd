// TABWELD.exe started in a console of its own, as Explorer starts it for a
// double-click or a file dropped on it: alone on that console it says so
// and waits for a key before the console closes with it; run by cmd.exe, or
// with its output not on the console, it ends at once. Its exit status is
// the run's (-1 for the usage text) either way.
#include <windows.h>

#include <gtest/gtest.h>

#include "scratch_folder.h"

#include <string>

namespace tabweld::gui::win32::testing {
namespace {

// Generous: the engine's start under Wine on a busy machine.
constexpr DWORD kEnds = 120000;
// How long an engine that waits for a key is seen not to end. An engine
// that should wait but did not has long ended by then on any machine; a
// slow start only delays the same outcome.
constexpr DWORD kKeepsWaiting = 3000;

class EngineProcess {
public:
    // Starts `commandLine` in a console of its own; `output`, if given, is
    // its standard output and error (standard input then NUL).
    EngineProcess(std::wstring commandLine, HANDLE output = nullptr) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (output) {
            SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
            nul_ = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                               OPEN_EXISTING, 0, nullptr);
            startup.dwFlags = STARTF_USESTDHANDLES;
            startup.hStdInput = nul_;
            startup.hStdOutput = output;
            startup.hStdError = output;
        }
        started_ = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, output != nullptr,
                                  CREATE_NEW_CONSOLE, nullptr, nullptr, &startup, &process_);
    }
    ~EngineProcess() {
        if (!started_) return;
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
        if (nul_ != INVALID_HANDLE_VALUE) CloseHandle(nul_);
    }

    bool started() const { return started_; }
    DWORD id() const { return process_.dwProcessId; }
    bool endsWithin(DWORD milliseconds) const {
        return WaitForSingleObject(process_.hProcess, milliseconds) == WAIT_OBJECT_0;
    }
    DWORD status() const {
        DWORD code = 0;
        GetExitCodeProcess(process_.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION process_{};
    BOOL started_ = FALSE;
    HANDLE nul_ = INVALID_HANDLE_VALUE;
};

// The text of the console this program is attached to.
std::wstring consoleText(HANDLE screen) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(screen, &info);
    std::wstring text(static_cast<size_t>(info.dwSize.X) * static_cast<size_t>(info.dwSize.Y), L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen, text.data(), static_cast<DWORD>(text.size()), {0, 0}, &read);
    text.resize(read);
    return text;
}

void pressKey(HANDLE input, WORD key, wchar_t character) {
    INPUT_RECORD records[2]{};
    for (int i = 0; i < 2; ++i) {
        records[i].EventType = KEY_EVENT;
        records[i].Event.KeyEvent.bKeyDown = i == 0;
        records[i].Event.KeyEvent.wRepeatCount = 1;
        records[i].Event.KeyEvent.wVirtualKeyCode = key;
        records[i].Event.KeyEvent.uChar.UnicodeChar = character;
    }
    DWORD written = 0;
    WriteConsoleInputW(input, records, 2, &written);
}

// This program's own console given up for the engine's, and back.
class AttachedConsole {
public:
    explicit AttachedConsole(DWORD process) {
        FreeConsole();
        attached_ = AttachConsole(process);
    }
    ~AttachedConsole() {
        FreeConsole();
        AttachConsole(ATTACH_PARENT_PROCESS);
    }
    bool attached() const { return attached_; }

private:
    BOOL attached_;
};

TEST(EngineConsoleTest, AloneOnItsConsoleWaitsForAKey) {
    EngineProcess engine(L"\"" + besideThisProgram(L"TABWELD.exe") + L"\"");
    ASSERT_TRUE(engine.started());
    ASSERT_FALSE(engine.endsWithin(kKeepsWaiting)) << "ended without waiting for a key";

    AttachedConsole console(engine.id());
    ASSERT_TRUE(console.attached());
    HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
    const UINT codePage = GetConsoleOutputCP();
    const std::wstring text = consoleText(screen);
    const wchar_t* prompt = codePage == 932 || codePage == CP_UTF8 ? L"何かキーを押すと終了します。"
                                                                   : L"Press any key to close this window.";
    EXPECT_NE(text.find(prompt), std::wstring::npos) << "code page " << codePage;
    EXPECT_NE(text.find(L"TABWELD"), std::wstring::npos) << "the usage text stays readable";

    // A modifier alone is no key to end on.
    pressKey(input, VK_SHIFT, 0);
    pressKey(input, 'X', L'x');
    CloseHandle(screen);
    CloseHandle(input);
    ASSERT_TRUE(engine.endsWithin(kEnds)) << "a key did not end the wait";
    EXPECT_EQ(engine.status(), 0xFFFFFFFFu) << "the usage text's status, -1";
}

TEST(EngineConsoleTest, RunByCmdEndsAtOnce) {
    EngineProcess engine(L"cmd.exe /c \"\"" + besideThisProgram(L"TABWELD.exe") + L"\"\"");
    ASSERT_TRUE(engine.started());
    ASSERT_TRUE(engine.endsWithin(kEnds)) << "waited on a console it shares with cmd.exe";
    EXPECT_EQ(engine.status(), 0xFFFFFFFFu);
}

TEST(EngineConsoleTest, OutputNotOnTheConsoleEndsAtOnce) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    ASSERT_TRUE(CreatePipe(&read, &write, &inherit, 1 << 16));
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    EngineProcess engine(L"\"" + besideThisProgram(L"TABWELD.exe") + L"\"", write);
    CloseHandle(write);
    ASSERT_TRUE(engine.started());
    std::string output;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(read, chunk, sizeof chunk, &got, nullptr) && got > 0) output.append(chunk, got);
    CloseHandle(read);
    ASSERT_TRUE(engine.endsWithin(kEnds)) << "waited though its output went to a pipe";
    EXPECT_EQ(engine.status(), 0xFFFFFFFFu);
    EXPECT_EQ(output.rfind("TABWELD", 0), 0u) << "the usage text, nothing before it";
    EXPECT_EQ(output.find("Press any key"), std::string::npos);
}

}  // namespace
}  // namespace tabweld::gui::win32::testing
