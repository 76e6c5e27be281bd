// loadMaster: the first pass of a run, reading the whole master file into the
// index.
//
// Every record is counted, the first line included; of each record only its
// key and the values its M items name are stored, and only for the first
// record of a key (MasterIndex). The pass prints its own failure message
// (code page 932) and returns -1; the records read before a failure stay
// loaded.
#pragma once

#include <cstdint>

#include "join_spec.h"
#include "master_index.h"
#include "record_reader.h"

namespace tabweld {

// Loads every record of the master file. Returns 0 with *masterCount set to
// the records read, or -1. sizeHint, the master file's size when known, lets
// the index be sized early instead of growing step by step.
int loadMaster(RecordReader& master, const JoinSpec& spec, MasterIndex& index, uint64_t* masterCount,
               uint64_t sizeHint = 0);

}  // namespace tabweld
