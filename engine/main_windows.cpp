// Entry point of the console engine TABWELD.exe on Windows. The command line
// is taken as UTF-16 and each argument handed on in UTF-8, so that a path
// with any Unicode character reaches the engine whole; the platform layer
// opens files by their wide names again.
#include <windows.h>

#include <new>
#include <string>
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

}  // namespace

int wmain(int argc, wchar_t** argv) {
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
