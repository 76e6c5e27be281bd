// The engine's console text as tests expect it: messages converted from
// UTF-8 to code page 932 with iconv here in the test, the START and END log
// lines with their timestamps masked, and the text of a completed run.
#pragma once

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tabweld::testing {

inline std::string cp932(std::string_view utf8) {
    iconv_t cd = ::iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv: no CP932");
    std::string out(utf8.size() * 2, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t rc = ::iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    ::iconv_close(cd);
    if (rc == static_cast<size_t>(-1)) throw std::runtime_error("iconv: not representable");
    out.resize(out.size() - outLeft);
    return out;
}

// Replaces the digits of the time in every log line
// "[TABWELD]<label>:YYYY/MM/DD hh:mm:ss" with "#", so that a whole console
// text can be compared. Nothing outside those lines is touched.
inline std::string maskTimestamps(std::string text) {
    static constexpr std::string_view kTag = "[TABWELD]";
    for (size_t at = text.find(kTag); at != std::string::npos; at = text.find(kTag, at + kTag.size())) {
        const size_t lineEnd = std::min(text.find('\n', at), text.size());
        const size_t colon = text.find(':', at);
        if (colon >= lineEnd) continue;
        for (size_t i = colon + 1; i < lineEnd; ++i) {
            if (std::isdigit(static_cast<unsigned char>(text[i]))) text[i] = '#';
        }
    }
    return text;
}

// The two log lines after maskTimestamps.
inline const std::string kStartLine = "[TABWELD]START:####/##/## ##:##:##\n";
inline const std::string kEndLine = "[TABWELD]END  :####/##/## ##:##:##\n";

// The console text of a completed run, timestamps masked.
inline std::string completedRun(unsigned long long input, unsigned long long master,
                                unsigned long long output) {
    auto line = [](std::string_view label, unsigned long long count) {
        char digits[32];
        std::snprintf(digits, sizeof digits, "[%08llu]\n", count);
        return cp932(label) + digits;
    };
    return kStartLine + line("入力件数  ：", input) + line("マスタ件数：", master) +
           line("出力件数  ：", output) + kEndLine;
}

}  // namespace tabweld::testing
