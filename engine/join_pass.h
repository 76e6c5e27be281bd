// The two passes of a run: loadMaster reads the whole master file into the
// index; the join pass streams the base file against it and writes one
// output record per qualifying base record, in base file order.
//
// An output record is the output items joined by "," and ended by CR LF: a B
// item gives the base field of its column, the k-th M item the k-th value
// stored for the matching master record; a missing field or a missing master
// record gives an empty column. Nothing is quoted, trimmed or converted.
//
// The passes print their own failure message (code page 932) and return -1.
#pragma once

#include <cstdint>
#include <string>

#include "field_list.h"
#include "join_spec.h"
#include "master_index.h"
#include "output_writer.h"
#include "record_reader.h"

namespace tabweld {

// Loads every record of the master file, the first line included. Returns 0
// with *masterCount set to the records read, or -1. sizeHint, the master
// file's size when known, lets the index be sized once up front.
int loadMaster(RecordReader& master, const JoinSpec& spec, MasterIndex& index, uint64_t* masterCount,
               uint64_t sizeHint = 0);

// Joins every base record against the index, one record at a time. Counts
// the base records read and the output records written in *inputCount and
// *outputCount, also when the pass fails part-way. Returns 0 or -1; a failed
// write is reported as soon as it is seen.
int joinPass(RecordReader& base, const JoinSpec& spec, const MasterIndex& index, bool leftJoin,
             OutputWriter& output, uint64_t* inputCount, uint64_t* outputCount);

// Appends the output record of the base record in `baseFields` to `output`.
// `master` holds the matching master record's values, or is null.
void composeOutputRecord(const std::vector<OutputItem>& items, const FieldList& baseFields,
                         MasterValues* master, std::string& output);

// The highest column of a record that anything reads (its key columns and
// the items with this tag): records are split only up to it.
size_t highestColumn(const std::vector<int32_t>& keyColumns, const std::vector<OutputItem>& items, char tag);

}  // namespace tabweld
