// Parsers of the join keys text and the output items text.
#include "join_request.h"

#include <algorithm>

namespace tabweld {
namespace {

constexpr int64_t kMaxKeyColumn = 2147483647;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Cuts a key list at its first 0: numbers after it are never read.
void endAtFirstZero(std::vector<int32_t>& columns) {
    columns.erase(std::find(columns.begin(), columns.end(), 0), columns.end());
}

}  // namespace

int parseJoinKeys(std::string_view text, JoinRequest* request) {
    request->baseKeyColumns.clear();
    request->masterKeyColumns.clear();
    if (text.empty()) return -1;

    int groups = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c != '(' && c != ',') {
            ++pos;
            continue;
        }
        // A number begins after "(" or ",": digits, possibly none, ended by
        // "," or ")". Leading zeros do not count towards the size limit.
        ++pos;
        int64_t value = 0;
        while (pos < text.size() && isDigit(text[pos])) {
            value = value * 10 + (text[pos] - '0');
            if (value > kMaxKeyColumn) return -1;
            ++pos;
        }
        if (pos >= text.size() || (text[pos] != ',' && text[pos] != ')')) return -1;
        if (groups == 0) {
            request->baseKeyColumns.push_back(static_cast<int32_t>(value));
        } else if (groups == 1) {
            request->masterKeyColumns.push_back(static_cast<int32_t>(value));
        }
        // The ending byte stays under the scan position: a ")" closes the
        // group and is then passed over, a "," begins the next number.
        if (text[pos] == ')') {
            ++groups;
            ++pos;
        }
    }
    if (groups != 2) return -1;
    endAtFirstZero(request->baseKeyColumns);
    endAtFirstZero(request->masterKeyColumns);
    return 0;
}

int parseOutputItems(std::string_view text, JoinRequest* request) {
    request->outputItemTable.clear();
    size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c != '[' && c != ',') {
            ++pos;
            continue;
        }
        ++pos;
        if (pos >= text.size()) return -1;
        OutputItem item;
        switch (text[pos]) {
            case 'B':
            case 'b':
                item.tag = 'B';
                break;
            case 'M':
            case 'm':
                item.tag = 'M';
                break;
            default:
                return -1;
        }
        ++pos;
        const size_t digitsBegin = pos;
        while (pos < text.size() && isDigit(text[pos])) ++pos;
        if (pos >= text.size() || (text[pos] != ',' && text[pos] != ']')) return -1;
        if (pos - digitsBegin >= 4) return -1;
        item.number.assign(text.substr(digitsBegin, pos - digitsBegin));
        for (char d : item.number) item.column = item.column * 10 + static_cast<uint32_t>(d - '0');
        // Column numbers count from 1: a 0 (or no digits) would silently give
        // an empty or a wrong column.
        if (item.column == 0) return -1;
        request->outputItemTable.push_back(std::move(item));
        // A "," stays under the scan position and begins the next item; a "]"
        // is passed over.
        if (text[pos] == ']') ++pos;
    }
    return request->outputItemTable.empty() ? -1 : 0;
}

}  // namespace tabweld
