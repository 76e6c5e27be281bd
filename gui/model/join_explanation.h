// The preview's explanation of why keys do not match, made from the
// engine's report of the join (join_report.h), the header lines set apart
// (report_headers.h): how many base records found their key; then, where
// base records went unmatched, the first near miss (the two keys differ
// only by quotes, blanks, width, leading zeros or case) or, without one,
// the first unmatched key beside a few of the master's keys; and whenever
// the master has duplicate keys, how many and one of them. Keys are shown
// as the dialog shows titles: decoded, their fields joined by ",".
#pragma once

#include "join_report.h"
#include "report_headers.h"

#include <cstdint>
#include <string>

namespace tabweld::gui {

// How many of the master's keys the explanation names at most.
inline constexpr std::size_t shownMasterKeys = 3;
// How many characters of a key it shows at most: a longer key is cut and
// ends in "…", so that the sentences after it still fit the pane.
inline constexpr std::size_t shownKeyCharacters = 40;

// A key as the explanation shows it: its fields decoded and joined by ",",
// cut after shownKeyCharacters; in brackets when `bracketed` or when it
// shows as nothing at all.
std::string shownKey(const ReportKey& key, bool bracketed = false);

// The hint for a preview: the unmatched base records explained for an
// inner join none of whose data records found its key (the header line the
// two files share may have) or a left join, the duplicates whenever there
// are any. Empty when there is nothing to say.
std::string joinExplanation(const JoinReport& report, const HeaderKeys& headers, bool leftJoin);

}  // namespace tabweld::gui
