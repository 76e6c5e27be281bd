// Collecting the engine's report lines into a JoinReport.
#include "join_report.h"

#include <utility>

namespace tabweld::gui {

namespace {

// Keeps `item` when fewer than `most` are kept: a report that says more
// than the engine's would shows no more for it.
template <typename Item>
void keep(std::vector<Item>& items, Item item, std::size_t most) {
    if (items.size() < most) items.push_back(std::move(item));
}

}  // namespace

void JoinReportReader::take(std::string_view bytes) {
    for (const std::string& text : lines_.take(bytes)) {
        if (std::optional<report_wire::Line> line = report_wire::parseLine(text)) read(*line);
    }
}

void JoinReportReader::read(const report_wire::Line& line) {
    using Kind = report_wire::Line::Kind;
    switch (line.kind) {
    case Kind::kMatched: report_.matched = line.count; break;
    case Kind::kUnmatched: report_.unmatched = line.count; break;
    case Kind::kDuplicates: report_.duplicates = line.count; break;
    case Kind::kDuplicateKey: keep(report_.duplicateKeys, line.key, JoinReport::maxExamples); break;
    case Kind::kUnmatchedKey: keep(report_.unmatchedKeys, line.key, JoinReport::maxExamples); break;
    case Kind::kNear:
        keep(report_.nearMisses, NearMiss{line.near, line.key, line.masterKey}, JoinReport::maxExamples);
        break;
    case Kind::kMasterKey: keep(report_.masterKeys, line.key, JoinReport::maxMasterKeys); break;
    }
}

}  // namespace tabweld::gui
