// The header lines in a join report. The engine reads a file's header line
// as a record like any other, so the base's header usually stands first
// among the unmatched keys (its titles are found in no master record) and
// the master's header is the first master key. The dialog knows both
// headers' titles from its column lists: the key a header makes is its
// titles in key order, and a report is read with those keys set apart, so
// that what it explains is the data.
#pragma once

#include "column_entry.h"
#include "dialog_state.h"
#include "join_report.h"

#include <optional>
#include <string>
#include <vector>

namespace tabweld::gui {

// The key the header line of a file makes: the titles of `columns` at the
// 1-based numbers of `keyText` ("2,1"), in that order. Nothing when a
// number names no column or the text is no list of numbers.
std::optional<ReportKey> headerKey(const std::vector<ColumnEntry>& columns, const std::string& keyText);

// The keys the base's and the master's header lines make.
struct HeaderKeys {
    std::optional<ReportKey> base;
    std::optional<ReportKey> master;
};
HeaderKeys headerKeys(const DialogState& state);

// `report` with the headers set apart: the base's header, where it is the
// first unmatched key, left out of the unmatched keys and of the unmatched
// count, and where its key is the master header's (so that the two headers
// matched), left out of the matched count; a near miss of the base's header
// put after those of the data; the master's header, where it is the first
// master key, left out of those.
JoinReport withoutHeaders(JoinReport report, const HeaderKeys& headers);

}  // namespace tabweld::gui
