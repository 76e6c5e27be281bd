// The fields of a FieldList as one text, each in brackets ("[a][b][]"), as
// the dialect's examples show them: what split tests compare.
#pragma once

#include <string>

#include "field_list.h"

namespace tabweld::testing {

inline std::string bracketed(const FieldList& fields) {
    std::string out;
    for (size_t i = 1; i <= fields.size(); ++i) {
        out += '[';
        out += *fields.fieldAt(i);
        out += ']';
    }
    return out;
}

}  // namespace tabweld::testing
