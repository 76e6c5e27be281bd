// JoinReport: what the engine's report channel says about a join that
// completed (common/report_wire.h): how many base records found their key
// in the master and how many did not, how many master records were left
// out as duplicates, and examples of each, with the near misses (an
// unmatched base key that equals a master key but for quotes, spaces,
// width, leading zeros or case) and the first master keys. A
// JoinReportReader collects it from the channel's bytes as they come; a
// line that does not read as a report line is passed over. The wire
// format itself (common/report_wire.h) stays in the .cpp: this header is
// included beside the system's headers, whose macros its names meet.
#pragma once

#include "channel_lines.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabweld::gui {

// A key's fields, as the file's bytes.
using ReportKey = std::vector<std::string>;

// How an unmatched base key and a master key differ, when they do only so.
enum class NearKind {
    Quotes,  // double quotes around a field
    Spaces,  // leading or trailing half-width or full-width blanks of a field
    Width,   // full-width letters, digits and signs against half-width ones
    Zeros,   // leading zeros of an all-digit field
    Case,    // letter case
};

// An unmatched base key beside the master key it nearly is.
struct NearMiss {
    NearKind kind{};
    ReportKey baseKey;
    ReportKey masterKey;
    bool operator==(const NearMiss&) const = default;
};

struct JoinReport {
    // The most examples of each kind kept, as many as the engine writes.
    static constexpr std::size_t maxExamples = 20;
    static constexpr std::size_t maxMasterKeys = 5;

    // Each count is there once its line has been read.
    std::optional<std::uint64_t> matched;
    std::optional<std::uint64_t> unmatched;
    std::optional<std::uint64_t> duplicates;
    std::vector<ReportKey> duplicateKeys;  // master keys met more than once
    std::vector<ReportKey> unmatchedKeys;  // distinct base keys not found, in base file order
    std::vector<NearMiss> nearMisses;
    std::vector<ReportKey> masterKeys;     // the first master keys stored, in master file order

    // True when both the matched and the unmatched count came: a report
    // that says anything about the join. A channel that broke before
    // them, or an engine that writes no report, leaves it false.
    bool counted() const { return matched.has_value() && unmatched.has_value(); }
    bool operator==(const JoinReport&) const = default;
};

class JoinReportReader {
public:
    JoinReportReader();
    // Takes the next bytes of the channel, in any pieces.
    void take(std::string_view bytes);
    // The report of the lines taken so far.
    const JoinReport& report() const { return report_; }

private:
    ChannelLines lines_;
    JoinReport report_;
};

}  // namespace tabweld::gui
