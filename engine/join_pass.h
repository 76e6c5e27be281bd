// joinPass: the second pass of a run, streaming the base file against the
// master index and writing one output record (output_record.h) per
// qualifying base record, in base file order: every record with a match, and
// in a left join every other one too.
//
// The base file is read in blocks of whole records (BlockPipeline); blocks
// are joined on several threads while the calling thread reads the next ones,
// writes finished output in order and, rather than wait, joins blocks too.
// Output bytes, counts and messages are those of joining one record at a
// time, whatever the threads and block size. Memory stays flat for a base
// of any size and output records of any length: at most one block per
// thread and two more are in flight, the output they hold together is
// bounded (a block stops once its output is large, and its other records
// are joined once that output is written), and an output record too large for a block's output is
// written to the output file piece by piece from where its fields lie. The
// pass prints its own failure message (messages.h: code page 932, or UTF-8
// on a UTF-8 terminal).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "join_request.h"
#include "key_report.h"
#include "master_index.h"
#include "output_writer.h"

namespace tabweld {

inline constexpr size_t kBaseBlockBytes = size_t{512} << 10;

// What a join pass reads, and how: the base file read from baseFd (which the
// pass does not own) against the run's request and the loaded index, inner
// or left, on `threads` threads (the calling one among them) in blocks of
// about blockBytes (tests use tiny ones). bytesRead, when given, follows the
// bytes read from the file (the run's progress, run_progress.h). unmatched,
// when given, is offered the keys of the base records without a match, in
// base order, until it is done (the run's report, key_report.h); a failure
// to gather them never fails the pass.
struct JoinPassInput {
    int baseFd;
    const JoinRequest& request;
    const MasterIndex& index;
    bool leftJoin = false;
    unsigned threads = 1;
    size_t blockBytes = kBaseBlockBytes;
    std::atomic<uint64_t>* bytesRead = nullptr;
    FirstKeys* unmatched = nullptr;
};

// The records a join pass read and wrote, counted also when it fails
// part-way.
struct JoinCounts {
    uint64_t input = 0;   // base records read
    uint64_t output = 0;  // output records written
    uint64_t matched = 0; // base records read whose key the index holds
};

// Joins the base file into `output`, counting into *counts. Returns 0, or -1
// after printing the failure's message.
int joinPass(const JoinPassInput& input, OutputWriter& output, JoinCounts* counts);

}  // namespace tabweld
