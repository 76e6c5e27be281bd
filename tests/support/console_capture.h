// captureStdout: catches what a call prints on standard output, in a memory
// file, so that a test or fuzz target can compare the engine's console text.
// Returns what the call returned; *console gets the bytes printed.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tabweld::testing {

template <typename Call>
auto captureStdout(Call call, std::string* console) {
    static const int capture = ::memfd_create("tabweld-console", MFD_CLOEXEC);
    if (capture < 0 || ::ftruncate(capture, 0) != 0 || ::lseek(capture, 0, SEEK_SET) != 0) std::abort();

    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(capture, STDOUT_FILENO);
    auto result = call();
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);

    const off_t size = ::lseek(capture, 0, SEEK_END);
    console->resize(static_cast<size_t>(size));
    if (::pread(capture, console->data(), console->size(), 0) != size) std::abort();
    return result;
}

}  // namespace tabweld::testing
