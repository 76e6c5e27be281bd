// Expands a fuzz input into the bytes a target works on, so that small inputs
// can stand for long lines: the byte 0xFF followed by a two-byte count (low
// byte first) and a byte c stands for c repeated count times. Lines of about
// 63999 bytes, the reader's limit, are then a few bytes away. Every other
// byte stands for itself; an incomplete 0xFF sequence at the end is dropped.
// The result is cut at maxBytes, to keep every run fast.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tabweld_fuzz {

inline std::string expandInput(std::string_view in, size_t maxBytes = size_t{1} << 18) {
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size() && out.size() < maxBytes; ++i) {
        const auto byte = static_cast<uint8_t>(in[i]);
        if (byte != 0xFF) {
            out += in[i];
            continue;
        }
        if (i + 3 >= in.size()) break;
        const size_t count = static_cast<uint8_t>(in[i + 1]) | (static_cast<size_t>(static_cast<uint8_t>(in[i + 2])) << 8);
        out.append(count, in[i + 3]);
        i += 3;
    }
    if (out.size() > maxBytes) out.resize(maxBytes);
    return out;
}

}  // namespace tabweld_fuzz
