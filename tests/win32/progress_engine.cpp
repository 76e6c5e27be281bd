// progress_engine.exe: a stand-in for the engine in the tests of its
// progress channel. It writes to its standard output "channel=" with the
// value of TABWELD_PROGRESS_HANDLE ("none" without it), each item ended by
// a line feed. Then, for each argument in turn: "close" closes the handle
// the variable names and writes "closed"; any other argument is written to
// that handle as one progress line (with its line feed, in one write), and
// "written" or "failed" follows on the standard output. Ends with status 0.
#include <windows.h>

#include <cstdint>
#include <string>

namespace {

void put(const std::string& item) {
    const std::string line = item + '\n';
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

std::string narrow(const wchar_t* text) {
    std::string bytes;
    for (; *text; ++text) bytes += static_cast<char>(*text);  // ASCII only
    return bytes;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    wchar_t value[64] = L"";
    if (GetEnvironmentVariableW(L"TABWELD_PROGRESS_HANDLE", value, 64) == 0) {
        put("channel=none");
        return 0;
    }
    put("channel=" + narrow(value));
    HANDLE channel = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::stoull(narrow(value))));
    for (int i = 1; i < argc; ++i) {
        const std::string argument = narrow(argv[i]);
        if (argument == "close") {
            CloseHandle(channel);
            put("closed");
            continue;
        }
        const std::string line = argument + '\n';
        DWORD written = 0;
        const bool wrote = WriteFile(channel, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        put(wrote ? "written" : "failed");
    }
    return 0;
}
