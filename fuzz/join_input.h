// The input format the run and join pass fuzz targets share: after the first
// byte, the join keys text, the output items text, the master file and the
// base file, separated by "|||".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tabweld_fuzz {

// The input of the run and join pass targets after its first byte: the join
// keys text, the output items text, the master file and the base file,
// separated by "|||" (missing parts are empty).
struct JoinInput {
    std::string keysText, itemsText, master, base;
};

inline JoinInput splitJoinInput(std::string_view text) {
    std::vector<std::string_view> parts;
    while (parts.size() < 3) {
        const size_t at = text.find("|||");
        if (at == std::string_view::npos) break;
        parts.push_back(text.substr(0, at));
        text.remove_prefix(at + 3);
    }
    parts.push_back(text);
    while (parts.size() < 4) parts.push_back({});
    // A command line argument ends at its first NUL byte.
    return JoinInput{std::string(parts[0].substr(0, parts[0].find('\0'))),
                     std::string(parts[1].substr(0, parts[1].find('\0'))), std::string(parts[2]),
                     std::string(parts[3])};
}

}  // namespace tabweld_fuzz
