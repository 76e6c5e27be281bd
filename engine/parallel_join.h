// joinPassParallel: the join pass over a base file descriptor, with blocks of
// whole records joined on several threads while the calling thread reads the
// next blocks and writes finished output in base file order.
//
// Output bytes, counts, messages and what a failure leaves written are those
// of joinPass (join_pass.h), record for record. Memory stays flat: at most
// one block per thread and one more are in flight.
#pragma once

#include <cstddef>
#include <cstdint>

#include "join_spec.h"
#include "master_index.h"
#include "output_writer.h"

namespace tabweld {

// Joins the base file read from baseFd against the index on `threads` worker
// threads. blockBytes sets the size of the blocks read (tests use tiny ones).
// Returns 0, or -1 after printing the failure's message.
int joinPassParallel(int baseFd, const JoinSpec& spec, const MasterIndex& index, bool leftJoin,
                     OutputWriter& output, uint64_t* inputCount, uint64_t* outputCount, unsigned threads,
                     size_t blockBytes = size_t{1} << 20);

}  // namespace tabweld
