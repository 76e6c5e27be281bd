// How a pass over blocks (the master load, the join) is run in the tests:
// one or three threads, ordinary or tiny blocks. Tiny blocks cut nearly
// every record, so the hand-back of unfinished records runs all the time.
#pragma once

#include <cstddef>
#include <ostream>

namespace tabweld::testing {

struct PassConfig {
    const char* name;
    unsigned threads;
    size_t blockBytes;
};

inline constexpr PassConfig kPassConfigs[] = {
    {"OneThread", 1, size_t{1} << 20},
    {"ThreeThreads", 3, size_t{1} << 20},
    {"OneThreadTinyBlocks", 1, 3},
    {"ThreeThreadsTinyBlocks", 3, 2},
};

inline void PrintTo(const PassConfig& c, std::ostream* os) { *os << c.name; }

}  // namespace tabweld::testing
