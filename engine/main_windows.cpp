// Entry point of the console engine TABWELD.exe on Windows. The command line
// is taken as UTF-16 and each argument handed on in UTF-8, so that a path
// with any Unicode character reaches the engine whole; the platform layer
// opens files by their wide names again.
//
// Started from Explorer (a double-click, or a file dropped on the program),
// the engine has a console window of its own, which closes the moment the
// engine ends: it then waits for a key before it ends, so that its text can
// be read. Never when the console is shared (cmd.exe, a batch file,
// PowerShell) or when standard input or output is not that console.
#include <windows.h>

#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "messages.h"
#include "run_driver.h"

namespace {

std::string toUtf8(const wchar_t* text) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return std::string();
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), bytes, nullptr, nullptr);
    out.pop_back();  // the terminating NUL
    return out;
}

// Whether this process is the only one on its console and both standard
// input and output are that console.
bool aloneOnOwnConsole() {
    DWORD processes[2];
    if (GetConsoleProcessList(processes, 2) != 1) return false;
    DWORD mode;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) &&
           GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode);
}

bool isModifier(WORD key) {
    switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
        return true;
    default:
        return false;
    }
}

// Says so in the console's language (Japanese on a code page 932 or UTF-8
// console, where the engine's own text is readable too) and waits for a
// key other than a modifier. Ctrl+C is such a key here, not a stop.
void waitForKey() {
    std::fflush(stdout);
    const UINT codePage = GetConsoleOutputCP();
    const std::wstring_view prompt = codePage == 932 || codePage == CP_UTF8
                                         ? std::wstring_view(L"\r\n何かキーを押すと終了します。")
                                         : std::wstring_view(L"\r\nPress any key to close this window.");
    DWORD written;
    WriteConsoleW(GetStdHandle(STD_OUTPUT_HANDLE), prompt.data(), static_cast<DWORD>(prompt.size()),
                  &written, nullptr);

    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode;
    GetConsoleMode(input, &mode);
    SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT));
    FlushConsoleInputBuffer(input);
    INPUT_RECORD record;
    DWORD read;
    while (ReadConsoleInputW(input, &record, 1, &read) && read == 1) {
        const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
        if (record.EventType == KEY_EVENT && key.bKeyDown && !isModifier(key.wVirtualKeyCode)) break;
    }
    SetConsoleMode(input, mode);
}

// The run itself, its arguments in UTF-8.
int run(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    std::vector<char*> pointers;
    try {
        args.reserve(static_cast<size_t>(argc));
        for (int i = 0; i < argc; ++i) args.push_back(toUtf8(argv[i]));
        for (std::string& a : args) pointers.push_back(a.data());
        pointers.push_back(nullptr);
    } catch (const std::bad_alloc&) {
        tabweld::printMessage(tabweld::Message::kNoMemory);
        return -1;
    }
    return tabweld::runTabweld(argc, pointers.data());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int status = run(argc, argv);
    if (aloneOnOwnConsole()) waitForKey();
    return status;
}
