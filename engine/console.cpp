// Console: unbuffered writes to standard output, their failure, and the
// choice of the encoding.
#include "console.h"

#include <langinfo.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace tabweld {
namespace {

std::atomic<bool> failed{false};
ConsoleEncoding encoding = ConsoleEncoding::kCp932;

bool isUtf8Name(const char* name) { return strcasecmp(name, "UTF-8") == 0 || strcasecmp(name, "UTF8") == 0; }

}  // namespace

ConsoleEncoding consoleEncodingFor(const char* variable, bool terminal, const char* codeset) {
    if (variable != nullptr) {
        if (strcasecmp(variable, "CP932") == 0) return ConsoleEncoding::kCp932;
        if (isUtf8Name(variable)) return ConsoleEncoding::kUtf8;
        // Any other value leaves the choice to standard output and locale.
    }
    if (terminal && codeset != nullptr && isUtf8Name(codeset)) return ConsoleEncoding::kUtf8;
    return ConsoleEncoding::kCp932;
}

void chooseConsoleEncoding() {
    const char* variable = std::getenv("TABWELD_CONSOLE_ENCODING");
    const bool terminal = isatty(STDOUT_FILENO) == 1;
    const char* codeset = nullptr;
    // The locale is asked only for a terminal: a file or a pipe always gets
    // code page 932, whatever the locale says.
    if (terminal && std::setlocale(LC_CTYPE, "") != nullptr) codeset = nl_langinfo(CODESET);
    encoding = consoleEncodingFor(variable, terminal, codeset);
}

ConsoleEncoding consoleEncoding() { return encoding; }

void consoleWrite(std::string_view bytes) {
    if (failed.load(std::memory_order_relaxed)) return;
    while (!bytes.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            failed.store(true, std::memory_order_relaxed);
            return;
        }
    }
}

void markConsoleFailed() { failed.store(true, std::memory_order_relaxed); }

bool consoleFailed() { return failed.load(std::memory_order_relaxed); }

}  // namespace tabweld
