// echo_arguments.exe: a stand-in for the engine in the tests of how the
// dialog starts a program. It writes to its standard output, each item
// ended by a zero byte: every argument it got (after its own name) as UTF-8,
// then "TABWELD_CONSOLE_ENCODING=" with that variable's value, then
// "stdin=" with the count of bytes its standard input gave before its end.
// With the one argument --wait-for-break it writes "waiting" instead and
// waits until Ctrl+Break comes, writes "break" and ends with status 3.
#include <windows.h>

#include <string>

namespace {

void put(const std::string& item) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), item.c_str(), static_cast<DWORD>(item.size() + 1), &written,
              nullptr);
}

std::string utf8(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), length, nullptr, nullptr);
    bytes.resize(bytes.size() - 1);
    return bytes;
}

BOOL WINAPI onBreak(DWORD event) {
    if (event != CTRL_BREAK_EVENT) return FALSE;
    put("break");
    ExitProcess(3);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 2 && std::wstring(argv[1]) == L"--wait-for-break") {
        SetConsoleCtrlHandler(onBreak, TRUE);
        put("waiting");
        for (;;) Sleep(1000);
    }
    for (int i = 1; i < argc; ++i) put(utf8(argv[i]));
    wchar_t value[256] = L"";
    GetEnvironmentVariableW(L"TABWELD_CONSOLE_ENCODING", value, 256);
    put("TABWELD_CONSOLE_ENCODING=" + utf8(value));
    char buffer[256];
    DWORD got = 0;
    unsigned long total = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &got, nullptr) && got > 0) total += got;
    put("stdin=" + std::to_string(total));
    return 0;
}
