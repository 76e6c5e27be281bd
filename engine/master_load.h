// loadMaster: the first pass of a run, reading the whole master file into the
// index.
//
// Every record is counted, the first line included; of each record only its
// key and the values its M items name are stored, and only for the first
// record of a key (MasterIndex). The pass prints its own failure message
// (messages.h: code page 932, or UTF-8 on a UTF-8 terminal) and returns -1; the records read before a failure stay
// loaded.
//
// The master file is read in blocks of whole records (BlockPipeline): worker
// threads split the blocks' records and build and hash their keys, while the
// calling thread inserts the records of finished blocks in file order (and
// parses blocks too whenever it has nothing to insert). Index, counts and
// messages are those of loading one record at a time, whatever the threads
// and block size. At most one block per thread and two more are in
// flight, so the load takes little memory beyond the index itself.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "join_request.h"
#include "key_report.h"
#include "master_index.h"

namespace tabweld {

// Loads every record of the master file read from masterFd (which it does
// not own) on `threads` threads, the calling one among them. Returns 0 with
// *masterCount set to the records read, or -1 (with *masterCount the records
// read before the failure). sizeHint, the master file's size when known, lets
// the index be sized early instead of growing step by step. blockBytes sets
// the size of the blocks read (tests use tiny ones). The default of 256 KiB
// keeps a block and its parsed records within a core's cache while they pass
// from one thread to the other, and keeps the blocks in flight from adding to
// the peak of a large index. bytesRead, when given, follows the bytes read
// from the file (the run's progress, run_progress.h). report, when given,
// gathers the first stored keys and the first duplicates for the run's
// report (key_report.h); a failure to gather them never fails the load.
inline constexpr size_t kMasterBlockBytes = size_t{256} << 10;
int loadMaster(int masterFd, const JoinRequest& request, MasterIndex& index, uint64_t* masterCount, unsigned threads,
               uint64_t sizeHint = 0, size_t blockBytes = kMasterBlockBytes,
               std::atomic<uint64_t>* bytesRead = nullptr, MasterKeyReport* report = nullptr);

}  // namespace tabweld
