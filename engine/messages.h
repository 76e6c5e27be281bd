// Console text of the engine: every message, the usage text and the formats of
// the log and count lines, in one place (messages.cpp).
//
// Each text is held both as readable UTF-8 and as its code page 932
// (Shift-JIS) bytes; the console's encoding (console.h) picks which is
// printed. Nothing is converted at run time.
#pragma once

#include <cstdint>
#include <string_view>

#include "console.h"

namespace tabweld {

enum class Message {
    kJoinKeysWrong,        // join keys text rejected
    kOutputItemsWrong,     // output items text rejected
    kBaseOpenFailed,
    kMasterOpenFailed,
    kOutputOpenFailed,
    kOutputSameAsInput,    // output path is the base or master file itself
    kOutputIsConsole,      // output path is the file standard output writes to
    kMasterNotCsv,
    kBaseNotCsv,
    kMasterReadFailed,
    kBaseReadFailed,
    kOutputWriteFailed,
    kNoMemory,             // ends in a line feed
    kUsage,                // the seven usage lines
    kInputCountLabel,      // labels of the three count lines
    kMasterCountLabel,
    kOutputCountLabel,
    kProgressMaster,       // the phases of the progress line on a terminal
    kProgressJoin,
};

// The UTF-8 text of a message, as kept in the source.
std::string_view messageText(Message m);

// The code page 932 bytes of a message. The views are of constants: valid
// for the whole run.
std::string_view messageBytes(Message m);

// The text of a message in the given encoding.
std::string_view messageFor(Message m, ConsoleEncoding encoding);

// Writes a message to the console in its encoding.
void printMessage(Message m);

// "[TABWELD]<label>:YYYY/MM/DD hh:mm:ss\n" with the current local time.
void logLine(const char* label);

// The seven usage lines.
void printUsage();

// The three count lines: each count zero-padded to at least eight digits.
void printCounts(uint64_t inputCount, uint64_t masterCount, uint64_t outputCount);

}  // namespace tabweld
