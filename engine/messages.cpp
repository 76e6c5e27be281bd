// Message texts of the engine and their conversion to code page 932.
#include "messages.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <stdexcept>

namespace tabweld {
namespace {

// Keeps the console texts as UTF-8 in one table, looked up by id, and writes them to standard
// output as code page 932 bytes. The first message printed converts the whole table; later ones
// reuse the stored bytes. Messages, log lines and counts all go through stdout's buffer, so they
// keep the order of the calls. The label of a log line is printed as given, without conversion.
struct Entry {
    Message id;
    std::string_view text;
};

// The engine's console texts. Error messages end without a line feed (so a
// caller's prompt continues on the same line), except the memory message.
constexpr std::array kMessages = {
    Entry{Message::kJoinKeysWrong, "結合項目に誤りがあります。"},
    Entry{Message::kOutputItemsWrong, "出力項目に誤りがあります。"},
    Entry{Message::kBaseOpenFailed, "ベースファイルのオープンに失敗しました。"},
    Entry{Message::kMasterOpenFailed, "マスタファイルのオープンに失敗しました。"},
    Entry{Message::kOutputOpenFailed, "出力ファイルのオープンに失敗しました。"},
    Entry{Message::kOutputSameAsInput, "出力ファイルが入力ファイルと同じです。"},
    Entry{Message::kMasterNotCsv, "マスタファイルがＣＳＶファイルではありません"},
    Entry{Message::kBaseNotCsv, "ベースファイルがＣＳＶファイルではありません"},
    Entry{Message::kMasterReadFailed, "マスタファイルの読み込みに失敗しました。"},
    Entry{Message::kBaseReadFailed, "ベースファイルの読み込みに失敗しました。"},
    Entry{Message::kOutputWriteFailed, "出力ファイルの書き込みに失敗しました。"},
    Entry{Message::kNoMemory, "領域を取得できません。\n"},
    Entry{Message::kUsage,
          "TABWELD  ベースファイル  マスタファイル  出力ファイル  結合項目  出力項目  -L\n\n"
          "結合項目：(ベースファイルの項目番号,…)(マスタファイルの項目番号,…)\n"
          "出力項目：[B1,B2,B3,M2,M3,…]\n"
          "　　　　　※　B1：ベースファイルの項目番号1\n"
          "　　　　　※　M2：マスタファイルの項目番号2\n"
          "-L or -l：マスタファイルに存在しない場合はNULLで出力 (省略可)\n\n"
          "例> TABWELD \"BASE.CSV\" \"MAST.CSV\" \"OUT.CSV\" \"(1)(2)\" \"[B1,B2,M3,B3]\" \"-L\"\n"},
    Entry{Message::kInputCountLabel, "入力件数  ："},
    Entry{Message::kMasterCountLabel, "マスタ件数："},
    Entry{Message::kOutputCountLabel, "出力件数  ："},
};

}  // namespace

std::string_view messageText(Message m) {
    for (const Entry& e : kMessages) {
        if (e.id == m) return e.text;
    }
    // An id without an entry in the table yields an empty view.
    return {};
}

std::string toCp932(std::string_view utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error("no UTF-8 to CP932 converter");
    }
    // Room for the worst case: a character takes at least one byte in UTF-8 and at most two in
    // code page 932, so a three-byte kanji has six bytes for the two it needs.
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    // Closed before the result is checked, so that the throw below does not leak the converter.
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1) || inLeft != 0) {
        throw std::runtime_error("text not representable in CP932");
    }
    // outLeft is the unused tail; cutting it leaves just the converted bytes.
    out.resize(out.size() - outLeft);
    return out;
}

const std::string& messageBytes(Message m) {
    static std::array<std::string, kMessages.size()> converted;
    static std::once_flag once;
    // Concurrent first callers wait here until the table is filled. If a conversion throws, the
    // flag stays unset and the next call starts over.
    std::call_once(once, [] {
        for (size_t i = 0; i < kMessages.size(); ++i) {
            converted[i] = toCp932(kMessages[i].text);
        }
    });
    for (size_t i = 0; i < kMessages.size(); ++i) {
        // Both arrays share their index, so the position of the id finds its bytes.
        if (kMessages[i].id == m) return converted[i];
    }
    // Static because the function returns a reference, which must outlive the call.
    static const std::string empty;
    return empty;
}

void printMessage(Message m) {
    const std::string& bytes = messageBytes(m);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

void logLine(const char* label) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0: 124 and 0 print as 2024/01.
    std::printf("[TABWELD]%s:%04d/%02d/%02d %02d:%02d:%02d\n", label, local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

void printUsage() { printMessage(Message::kUsage); }

void printCounts(uint64_t inputCount, uint64_t masterCount, uint64_t outputCount) {
    const struct {
        Message label;
        uint64_t count;
    } lines[] = {{Message::kInputCountLabel, inputCount},
                 {Message::kMasterCountLabel, masterCount},
                 {Message::kOutputCountLabel, outputCount}};
    for (const auto& line : lines) {
        printMessage(line.label);
        // Completes the line its label began: 42 prints as [00000042], and a count above eight
        // digits prints in full.
        std::printf("[%08" PRIu64 "]\n", line.count);
    }
}

}  // namespace tabweld
