// Console: unbuffered writes to standard output, their failure, and the
// choice of the encoding.
#include "console.h"

#include <atomic>
#include <cctype>
#include <cstdlib>

#include "platform.h"

namespace tabweld {
namespace {

// Goes from false to true and is not reset here; relaxed order is enough because the flag
// publishes no other data.
std::atomic<bool> failed{false};
// Holds until chooseConsoleEncoding runs. This and the hook pair below are plain variables, so set
// them while no other thread uses the console.
ConsoleEncoding encoding = ConsoleEncoding::kCp932;
BeforeConsoleWrite beforeWrite = nullptr;
void* beforeWriteContext = nullptr;

// Letter case aside, a equals b.
bool sameName(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        // The casts matter: tolower is undefined for a negative char other than EOF.
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    }
    // True only when both strings ended together: "UTF" against "UTF8" compares the terminator
    // with '8'.
    return *a == *b;
}

bool isUtf8Name(const char* name) { return sameName(name, "UTF-8") || sameName(name, "UTF8"); }

}  // namespace

ConsoleEncoding consoleEncodingFor(const char* variable, bool terminal, const char* codeset) {
    if (variable != nullptr) {
        if (sameName(variable, "CP932")) return ConsoleEncoding::kCp932;
        if (isUtf8Name(variable)) return ConsoleEncoding::kUtf8;
        // Any other value leaves the choice to standard output and locale.
    }
    if (terminal && codeset != nullptr && isUtf8Name(codeset)) return ConsoleEncoding::kUtf8;
    return ConsoleEncoding::kCp932;
}

void chooseConsoleEncoding() {
    const bool utf8 = platform::consoleIsUtf8();
    // One answer supplies both arguments, so a false one passes a null codeset and gives CP932
    // unless the variable names UTF-8.
    encoding = consoleEncodingFor(std::getenv("TABWELD_CONSOLE_ENCODING"), utf8, utf8 ? "UTF-8" : nullptr);
}

ConsoleEncoding consoleEncoding() { return encoding; }

void setBeforeConsoleWrite(BeforeConsoleWrite hook, void* context) {
    beforeWrite = hook;
    beforeWriteContext = context;
}

void consoleWrite(std::string_view bytes) {
    // Runs before the failure check, so the hook is called even when nothing gets written.
    if (beforeWrite != nullptr) beforeWrite(beforeWriteContext);
    if (failed.load(std::memory_order_relaxed)) return;
    while (!bytes.empty()) {
        const long n = platform::writeConsole(bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
        } else {
            // Zero counts as failure too; otherwise the loop could spin without progress.
            failed.store(true, std::memory_order_relaxed);
            return;
        }
    }
}

void markConsoleFailed() { failed.store(true, std::memory_order_relaxed); }

bool consoleFailed() { return failed.load(std::memory_order_relaxed); }

}  // namespace tabweld
