// The growth table: measuring each join at both sizes, reading its output
// size, and printing the rows and notes.
#include "growth_table.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "measurement.h"

namespace fs = std::filesystem;

namespace tabweld::bench {
namespace {

// Below this many output bytes the time is not the output's, and no time
// per output MB is shown.
constexpr uint64_t kLeastOutputBytes = 1000000;

// The bytes a size's join wrote: its output file's size (each run writes
// the same file whole), which is then removed; or the computed count.
uint64_t outputBytesOf(const GrowthSize& size) {
    if (size.outputFile.empty()) return size.outputBytes;
    std::error_code error;
    const uintmax_t bytes = fs::file_size(size.outputFile, error);
    fs::remove(size.outputFile, error);
    return error ? 0 : static_cast<uint64_t>(bytes);
}

// Rates are in milliseconds per MB of 10^6 bytes, while peak and bound are in MiB of 2^20. A join
// of 0.5 s over a 20 MB input shows 25.00 ms/base MB. The growth text is passed in, since one row
// alone cannot give it.
void printRow(const std::string& name, const std::string& label, const GrowthSize& size, uint64_t outputBytes,
              const Measure& m, const std::string& growth) {
    const double grownMB = static_cast<double>(size.grownBytes) / 1e6;
    const double outputMB = static_cast<double>(outputBytes) / 1e6;
    char perOutput[32] = "-";
    // From the limit on, outputMB is at least 1, so the division is sound; smaller outputs keep
    // the dash.
    if (outputBytes >= kLeastOutputBytes) std::snprintf(perOutput, sizeof perOutput, "%.2f", 1000 * m.seconds / outputMB);
    std::printf("| %-26s | %-9s | %8.1f | %9.1f | %8.3f | %9.1f | %9.1f | %10.2f | %10s | %-16s |%s%s\n",
                name.c_str(), label.c_str(), grownMB, outputMB, m.seconds, m.peakMiB, size.boundMiB,
                1000 * m.seconds / grownMB, perOutput, growth.c_str(), m.ok ? "" : " (failed)",
                m.peakMiB > size.boundMiB ? " (above the bound)" : "");
}

}  // namespace

void printGrowthTable(const std::vector<GrowthRun>& growthRuns, int runs) {
    if (growthRuns.empty()) return;
    std::printf("\nGrowth: each join at one and two times its base (median of %d, the two sizes in turn):\n\n", runs);
    std::printf("| %-26s | %-9s | %8s | %9s | %8s | %9s | %9s | %10s | %10s | %-16s |\n", "join", "size", "base MB",
                "output MB", "wall s", "peak MiB", "bound MiB", "ms/base MB", "ms/out MB", "growth");
    // Each rule is two dashes longer than its column's width, for the spaces around the cell: 26
    // becomes 28. A changed width has to change here, in the heading and in printRow.
    std::printf("|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n", std::string(28, '-').c_str(), std::string(11, '-').c_str(),
                std::string(10, '-').c_str(), std::string(11, '-').c_str(), std::string(10, '-').c_str(),
                std::string(11, '-').c_str(), std::string(11, '-').c_str(), std::string(12, '-').c_str(),
                std::string(12, '-').c_str(), std::string(18, '-').c_str());
    // Notes wait until the last row is out, as a line between rows would end the markdown table.
    std::vector<std::string> notes;
    for (const GrowthRun& run : growthRuns) {
        // Results come back in the order of the commands, 1x then 2x. The median is taken from the
        // middle of the sorted runs, so runs must be at least 1.
        const std::vector<Measure> measured = interleavedMedians({run.once.command, run.twice.command}, runs);
        const double growth = measured[1].seconds / measured[0].seconds;
        char growthText[32];
        // The mark is judged on the unrounded ratio: 1.2 s and 3.0 s give "2.50 not linear", and
        // 2.304 is marked too although it prints as 2.30.
        std::snprintf(growthText, sizeof growthText, "%.2f%s", growth,
                      growth > kLinearGrowthLimit ? " not linear" : "");
        const char* grown = run.grownIsMaster ? " master" : "";
        // outputBytesOf must come after the measuring, which writes the output files, and may be
        // called once per size because it removes the file. The two sizes therefore need separate
        // output files.
        printRow(run.name, std::string("1x") + grown, run.once, outputBytesOf(run.once), measured[0], "");
        printRow("", std::string("2x") + grown, run.twice, outputBytesOf(run.twice), measured[1], growthText);
        if (!run.note.empty()) notes.push_back(run.name + ": " + run.note);
    }
    std::printf("\n");
    std::printf("- growth: 2x wall time / 1x wall time; above %.1f marked not linear\n", kLinearGrowthLimit);
    // This line only describes boundMiB, which arrives already computed; a change to how it is
    // computed has to be repeated in this text.
    std::printf("- bound: 1.3 x (kept master key and value bytes + 10 bytes per stored master record) + 32 MiB\n");
    std::printf("- output MB: the output file's size after its runs; for a join to /dev/null, the bytes computed "
                "from the generated records, which the engine writes unchanged (a byte count through a pipe would "
                "add the pipe's own time to the join's); ms/out MB shown from 1 MB of output\n");
    for (const std::string& note : notes) std::printf("- %s\n", note.c_str());
}

}  // namespace tabweld::bench
