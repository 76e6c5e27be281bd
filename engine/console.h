// The console: standard output of the engine, where its log lines, counts,
// usage text and messages go.
//
// Every piece is written at once with write(2), unbuffered, so that what was
// printed is there even when the engine is killed a moment later. A write
// that fails (standard output closed, a full disk, a reader gone) is
// remembered: consoleFailed() tells it, and the run then ends with -1 (255)
// whatever else happened. Nothing is retried after a failure.
//
// The encoding is code page 932 (Shift-JIS) unless standard output is a
// terminal whose character set is UTF-8 (the locale's on Linux, the console's
// output code page 65001 on Windows); the environment variable
// TABWELD_CONSOLE_ENCODING (CP932 or UTF-8) overrides that choice.
#pragma once

#include <string_view>

namespace tabweld {

enum class ConsoleEncoding { kCp932, kUtf8 };

// Chooses the encoding for this run from TABWELD_CONSOLE_ENCODING and
// standard output (platform::consoleIsUtf8), and remembers it.
void chooseConsoleEncoding();
ConsoleEncoding consoleEncoding();

// The choice itself, for tests: `variable` is the environment variable's
// value (or null), `terminal` whether standard output is a terminal and
// `codeset` its character set (or null).
ConsoleEncoding consoleEncodingFor(const char* variable, bool terminal, const char* codeset);

// Writes bytes to standard output, whole (retrying short writes).
void consoleWrite(std::string_view bytes);

// A function called before each console write, or null for none: the
// progress line on a terminal (run_progress.h) erases itself there, so that
// console text never lands inside it.
using BeforeConsoleWrite = void (*)(void* context);
void setBeforeConsoleWrite(BeforeConsoleWrite hook, void* context);

// Marks the console as failed (standard output was closed at start).
void markConsoleFailed();
bool consoleFailed();

}  // namespace tabweld
