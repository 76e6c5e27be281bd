// The growth runs: each join timed at one and at two times its base (for a
// piped master, its master), and printed as a markdown table of wall time,
// peak memory against its bound, time per MB of the grown input and of the
// output, and the growth ratio, then notes. Figures only; nothing fails.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tabweld::bench {

struct GrowthSize {
    std::string command;      // the join, run by sh
    uint64_t grownBytes = 0;  // bytes of the input that grows
    // The output: a file, whose size is read after the runs; or, when the
    // join writes to /dev/null, outputBytes computed from the records.
    std::string outputFile;
    uint64_t outputBytes = 0;
    double boundMiB = 0;  // the peak memory the join is set against
};

struct GrowthRun {
    std::string name;
    bool grownIsMaster = false;  // the master doubles, not the base
    GrowthSize once, twice;
    std::string note;  // printed below the table when not empty
};

// Above this ratio of the 2x time to the 1x time a row is marked not linear.
inline constexpr double kLinearGrowthLimit = 2.3;

// Measures every run (median of `runs`, the 1x and 2x runs of a join in
// turn) and prints the table and its notes.
void printGrowthTable(const std::vector<GrowthRun>& growthRuns, int runs);

}  // namespace tabweld::bench
