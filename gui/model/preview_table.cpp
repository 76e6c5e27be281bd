// The preview's table, from the output items and the engine's output bytes.
#include "preview_table.h"

#include "display_text.h"
#include "next_field.h"
#include "record_end.h"

namespace tabweld::gui {

namespace {

// A field as a cell shows it: decoded, cut when long, line breaks visible.
std::string cellText(std::string_view field) {
    const bool cut = field.size() > previewCellBytes;
    if (cut) field = field.substr(0, previewCellBytes);
    std::string text = displayText(field);
    if (cut) {
        // Cutting may have split the last character: drop what decoded to
        // U+FFFD at the very end.
        static constexpr std::string_view replacement = "\xEF\xBF\xBD";
        while (text.size() >= replacement.size() &&
               std::string_view(text).substr(text.size() - replacement.size()) == replacement)
            text.resize(text.size() - replacement.size());
        text += "\u2026";
    }
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n' || text[i] == '\r')
            shown += "\u2193";
        else
            shown += text[i];
    }
    return shown;
}

}  // namespace

std::vector<std::string> previewHeadings(const std::vector<ColumnEntry>& outputColumns) {
    std::vector<std::string> headings;
    headings.reserve(outputColumns.size());
    for (const ColumnEntry& item : outputColumns)
        headings.push_back(displayText(item.mark) + ' ' + cellText(item.title));
    return headings;
}

std::vector<std::vector<std::string>> previewRows(std::string_view output, std::size_t columns) {
    std::vector<std::vector<std::string>> rows;
    if (columns == 0) return rows;
    output = output.substr(0, afterLastCrLf(output));
    while (!output.empty()) {
        // A record runs to its first CR LF: the engine writes none inside.
        std::size_t end = output.find("\r\n");
        std::string_view record = output.substr(0, end);
        output.remove_prefix(end + 2);
        std::vector<std::string>& row = rows.emplace_back();
        row.reserve(columns);
        std::string_view field;
        while (row.size() + 1 < columns && nextField(record, field)) row.push_back(cellText(field));
        // The last cell: what is left of the record (the last field, or
        // the last fields with their commas).
        if (row.size() + 1 == columns && !record.empty()) row.push_back(cellText(record));
        row.resize(columns);
    }
    return rows;
}

}  // namespace tabweld::gui
