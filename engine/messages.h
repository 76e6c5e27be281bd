// Console text of the engine: every message, the usage text and the formats of
// the log and count lines, in one place.
//
// The texts are kept in the source as readable UTF-8 and converted once, on
// first use, to code page 932 (Shift-JIS), the bytes the engine prints.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tabweld {

enum class Message {
    kJoinKeysWrong,        // join keys text rejected
    kOutputItemsWrong,     // output items text rejected
    kBaseOpenFailed,
    kMasterOpenFailed,
    kOutputOpenFailed,
    kOutputSameAsInput,    // output path is the base or master file itself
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
};

// The UTF-8 text of a message, as kept in the source.
std::string_view messageText(Message m);

// The code page 932 bytes of a message.
const std::string& messageBytes(Message m);

// Converts UTF-8 text to code page 932; throws std::runtime_error when the
// converter is missing or the text has a character outside the code page.
std::string toCp932(std::string_view utf8);

// Writes a message's bytes to standard output, unchanged.
void printMessage(Message m);

// "[TABWELD]<label>:YYYY/MM/DD hh:mm:ss\n" with the current local time.
void logLine(const char* label);

// The seven usage lines.
void printUsage();

// The three count lines: each count zero-padded to at least eight digits.
void printCounts(uint64_t inputCount, uint64_t masterCount, uint64_t outputCount);

}  // namespace tabweld
