// The join keys text and the output items text of a run, and their parsed form.
//
// Join keys text, e.g. "(1,3)(2,5)": the base key columns in the first group,
// the master key columns in the second. Output items text, e.g.
// "[B1,B2,M3,B3]": which column of which file goes into each output column.
// Both parsers scan byte by byte; bytes outside a number or an item are passed
// over. Column numbers count from 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tabweld {

// One output item: tag 'B' (a base column) or 'M' (a master column), the digits
// as written (leading zeros kept) and their value.
struct OutputItem {
    char tag = 0;
    std::string number;
    uint32_t column = 0;
};

// The request of a run, parsed: its key columns and its output items.
struct JoinRequest {
    // Key column numbers in the order written. A 0 ends a key list wherever it
    // stands, so the lists hold only the numbers before the first 0.
    std::vector<int32_t> baseKeyColumns;
    std::vector<int32_t> masterKeyColumns;
    std::vector<OutputItem> outputItemTable;
};

// Parses the join keys text into request->baseKeyColumns and
// request->masterKeyColumns. Returns 0, or -1 when the text is rejected: not
// exactly two groups, a number not ended by "," or ")", or a number above
// 2147483647. Prints nothing.
int parseJoinKeys(std::string_view text, JoinRequest* request);

// Parses the output items text into request->outputItemTable. Returns 0, or -1
// when the text is rejected: no item, a tag other than B or M, an item not
// ended by "," or "]", four or more digits, or a column number of 0 (an item
// without digits included). Prints nothing.
int parseOutputItems(std::string_view text, JoinRequest* request);

}  // namespace tabweld
