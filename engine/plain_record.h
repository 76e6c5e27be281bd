// scanPlainRecord: the fast path of both passes over one record, finding
// where the record ends and splitting its fields in a single pass over its
// bytes.
//
// Almost every record of a real file is plain: its first line ends in CR LF
// (so it is the whole record) within kMaxRecordBytes bytes and holds no NUL.
// For such a record the scan gives its length and the fields up to the
// highest column needed, exactly as RecordReader followed by
// FieldList::splitRecord would. Everything else (a bare LF that joins the
// next line, a NUL, a record running past the bytes given, a line too long)
// is left to RecordReader, which knows every case: the scan then returns 0.
// A quote before the last field needed switches quoting on, which only
// nextField handles: the scan then still gives the record's length but
// leaves its splitting to the caller (*needsSplit set).
#pragma once

#include <cstddef>
#include <string_view>

#include "field_list.h"

namespace tabweld {

// Scans the record at the front of `bytes`. Returns its length, CR LF
// included, or 0 when it is not plain. When it returns a length and
// *needsSplit is false, `fields` holds its first maxFields fields (views into
// `bytes`, the CR LF cut off the last). Reads no byte beyond `bytes`.
size_t scanPlainRecord(std::string_view bytes, size_t maxFields, FieldList* fields, bool* needsSplit);

}  // namespace tabweld
