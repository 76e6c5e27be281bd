// Collecting the engine's report lines into a JoinReport.
#include "join_report.h"

#include "report_wire.h"

#include <utility>

namespace tabweld::gui {

namespace {

// Keeps `item` when fewer than `most` are kept: a report that says more
// than the engine's would shows no more for it.
template <typename Item>
void keep(std::vector<Item>& items, Item item, std::size_t most) {
    if (items.size() < most) items.push_back(std::move(item));
}

NearKind nearKind(report_wire::NearKind kind) {
    switch (kind) {
    case report_wire::NearKind::kQuotes: return NearKind::Quotes;
    case report_wire::NearKind::kSpaces: return NearKind::Spaces;
    case report_wire::NearKind::kWidth: return NearKind::Width;
    case report_wire::NearKind::kZeros: return NearKind::Zeros;
    case report_wire::NearKind::kCase: return NearKind::Case;
    }
    return NearKind::Quotes;
}

// Takes one line as read into `report`.
void read(JoinReport& report, const report_wire::Line& line) {
    using Kind = report_wire::Line::Kind;
    switch (line.kind) {
    case Kind::kMatched: report.matched = line.count; break;
    case Kind::kUnmatched: report.unmatched = line.count; break;
    case Kind::kDuplicates: report.duplicates = line.count; break;
    case Kind::kDuplicateKey: keep(report.duplicateKeys, line.key, JoinReport::maxExamples); break;
    case Kind::kUnmatchedKey: keep(report.unmatchedKeys, line.key, JoinReport::maxExamples); break;
    case Kind::kNear:
        keep(report.nearMisses, NearMiss{nearKind(line.nearKind), line.key, line.masterKey}, JoinReport::maxExamples);
        break;
    case Kind::kMasterKey: keep(report.masterKeys, line.key, JoinReport::maxMasterKeys); break;
    }
}

}  // namespace

JoinReportReader::JoinReportReader() : lines_(report_wire::kLongestLine) {}

void JoinReportReader::take(std::string_view bytes) {
    for (const std::string& text : lines_.take(bytes)) {
        if (std::optional<report_wire::Line> line = report_wire::parseLine(text)) read(report_, *line);
    }
}

}  // namespace tabweld::gui
