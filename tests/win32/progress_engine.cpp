// progress_engine.exe: a stand-in for the engine in the tests of its
// channels. Its channel is the progress channel, or with "--report" as its
// first argument the report channel. It writes to its standard output
// "channel=" with the value of TABWELD_PROGRESS_HANDLE (or
// TABWELD_REPORT_HANDLE; "none" without it), each item ended by a line
// feed. Then, for each argument in turn: "close" closes the handle the
// variable names and writes "closed"; "lines=N" writes the lines "1" to "N"
// to that handle in one write (more than a pipe holds, for a large N); any
// other argument is written to that handle as one line (with its line feed,
// in one write); "written" or "failed" follows on the standard output.
// Ends with status 0.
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
    int first = 1;
    const wchar_t* variable = L"TABWELD_PROGRESS_HANDLE";
    if (argc > 1 && narrow(argv[1]) == "--report") {
        variable = L"TABWELD_REPORT_HANDLE";
        first = 2;
    }
    wchar_t value[64] = L"";
    if (GetEnvironmentVariableW(variable, value, 64) == 0) {
        put("channel=none");
        return 0;
    }
    put("channel=" + narrow(value));
    HANDLE channel = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::stoull(narrow(value))));
    for (int i = first; i < argc; ++i) {
        const std::string argument = narrow(argv[i]);
        if (argument == "close") {
            CloseHandle(channel);
            put("closed");
            continue;
        }
        std::string bytes;
        if (argument.starts_with("lines=")) {
            const int count = std::stoi(argument.substr(6));
            for (int n = 1; n <= count; ++n) bytes += std::to_string(n) + '\n';
        } else {
            bytes = argument + '\n';
        }
        DWORD written = 0;
        const bool wrote = WriteFile(channel, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        put(wrote ? "written" : "failed");
    }
    return 0;
}
