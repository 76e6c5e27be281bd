// A plain, line-by-line model of the CSV dialect (reading records, splitting
// fields): the expected result for the engine's record reader, its field list
// and, through join_model.h, a whole run, in the tests and the fuzz targets.
//
// Rules: a record's first line must end in LF within 63999 bytes and hold no
// NUL byte, or the file is not a CSV file. While the record text ends in an LF
// not preceded by CR, the next line is joined to it; in a joined line a NUL
// ends the line's text and the rest of that line up to its LF is dropped; a
// record that would grow beyond 63999 bytes makes the file not a CSV file; the
// file's last line needs no LF when it is a joined line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "record_end.h"

namespace tabweld::testing {

using tabweld::kMaxRecordBytes;

struct ModelRecords {
    std::vector<std::string> records;
    bool notCsv = false;  // reading ended with "not a CSV file", not at end of input
};

inline bool endsInBareLf(const std::string& text) {
    const size_t n = text.size();
    return n > 0 && text[n - 1] == '\n' && (n == 1 || text[n - 2] != '\r');
}

inline ModelRecords modelReadRecords(std::string_view data) {
    ModelRecords out;
    size_t pos = 0;
    // The line that starts at pos: up to and including its LF, or to the end.
    auto lineAt = [&](size_t at, bool* hasLf) {
        const size_t lf = data.find('\n', at);
        *hasLf = lf != std::string_view::npos;
        return data.substr(at, *hasLf ? lf + 1 - at : std::string_view::npos);
    };
    while (pos < data.size()) {
        bool hasLf = false;
        std::string_view line = lineAt(pos, &hasLf);
        if (!hasLf || line.size() > kMaxRecordBytes || line.find('\0') != std::string_view::npos) {
            out.notCsv = true;
            return out;
        }
        std::string text(line);
        pos += line.size();
        while (endsInBareLf(text) && pos < data.size()) {
            line = lineAt(pos, &hasLf);
            pos += line.size();
            const size_t room = kMaxRecordBytes - text.size();
            const size_t nul = line.find('\0');
            if (nul != std::string_view::npos && nul <= room) {
                text.append(line.substr(0, nul));
                continue;
            }
            if (line.size() > room) {
                out.notCsv = true;
                return out;
            }
            text.append(line);
            if (!hasLf) break;
        }
        out.records.push_back(std::move(text));
    }
    return out;
}

// Splits a record as the reader delivers it (a CR LF, if any, only at its
// very end) into its fields: "," separates, a double quote switches quoting on
// and off and stays in the text, the record's closing CR LF is not part of
// its last field, and a "," that is the very last byte starts no field.
inline std::vector<std::string> modelSplit(std::string_view record) {
    std::vector<std::string> fields;
    if (record.empty()) return fields;
    const bool crLf = record.size() >= 2 && record.substr(record.size() - 2) == "\r\n";
    const std::string_view text = crLf ? record.substr(0, record.size() - 2) : record;
    std::string field;
    bool quoting = false;
    bool endedByComma = false;
    for (char c : text) {
        endedByComma = false;
        if (c == '"') quoting = !quoting;
        if (c == ',' && !quoting) {
            fields.push_back(field);
            field.clear();
            endedByComma = true;
        } else {
            field += c;
        }
    }
    // With CR LF the last field runs up to it (it may be empty after a ",").
    if (crLf || !endedByComma) fields.push_back(field);
    return fields;
}

}  // namespace tabweld::testing
