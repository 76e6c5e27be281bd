// The three counts the engine prints at the end of a run (input records,
// master records, output records), read back from its console text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tabweld::gui {

struct EngineCounts {
    std::uint64_t input = 0;   // base records read
    std::uint64_t master = 0;  // master records loaded
    std::uint64_t output = 0;  // output records written
    bool operator==(const EngineCounts&) const = default;
};

// The counts of `consoleText`, the engine's whole output: its three count
// lines, each a label followed by the count in square brackets and a line
// feed, one after the other. The labels are not compared, so the text may
// be in code page 932 or UTF-8. Nothing when the text holds no such three
// lines (the run failed with a message).
std::optional<EngineCounts> parseEngineCounts(std::string_view consoleText);

}  // namespace tabweld::gui
