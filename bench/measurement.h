// Measurement of shell commands for the benchmarks: one run, the median of
// several, and the medians of several commands whose runs alternate.
#pragma once

#include <string>
#include <vector>

namespace tabweld::bench {

struct Measure {
    double seconds = 0;
    double cpuSeconds = 0;  // user and system time of everything the command ran
    double peakMiB = 0;
    int status = 0;  // exit status, -1 when the command did not exit
    bool ok = true;  // the status expected
};

// The program that runOnce starts to measure a command: this benchmark
// program itself, which measures when called as "PROGRAM --measure COMMAND".
void setMeasuringProgram(const std::string& path);

// Runs a shell command once and measures it: wall time, and as peak memory
// the largest resident set of the shell and everything it waited for.
Measure measure(const std::string& command);

// measure() in a freshly started copy of the measuring program.
Measure runOnce(const std::string& command, int expectedStatus);

Measure median(const std::string& command, int runs, int expectedStatus = 0);

// The medians of several commands whose runs alternate (one run of each in
// turn): a machine whose speed drifts from minute to minute then weighs on
// all of them alike, and their ratios hold.
std::vector<Measure> interleavedMedians(const std::vector<std::string>& commands, int runs);

}  // namespace tabweld::bench
