// The counts of the engine's report of the join as the output box shows
// them after a run (engine_report.h): under a rule, the base records whose
// key the master has and those whose key it has not, the base's header
// line left out of them (report_headers.h), and the master's duplicate
// keys, each on a line of its own with its count grouped by thousands.
#pragma once

#include "join_report.h"
#include "report_headers.h"

#include <cstdint>
#include <string>

namespace tabweld::gui {

// A count with its thousands grouped: 1234567 as "1,234,567".
std::string groupedCount(std::uint64_t count);

// The rule and the count lines, each ended by a line feed; empty when the
// report holds no counts.
std::string joinSummary(const JoinReport& report, const HeaderKeys& headers);

}  // namespace tabweld::gui
