// Measurement of shell commands: wall time, CPU time, peak memory and exit
// status, each run in a fresh copy of the benchmark program, and medians.
#include "measurement.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace tabweld::bench {
namespace {

std::string measuringProgram;

}  // namespace

void setMeasuringProgram(const std::string& path) { measuringProgram = path; }

// Runs a shell command once and measures it: wall time, and as peak memory
// the largest resident set of the shell and everything it waited for.
Measure measure(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    Measure m;
    m.seconds = std::chrono::duration<double>(end - start).count();
    m.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    m.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m;
}

// A forked child starts with its parent's resident pages, which would count
// towards its peak: so every measurement runs in a freshly started, small
// copy of this program ("--measure COMMAND"), which reports on a pipe.
Measure runOnce(const std::string& command, int expectedStatus) {
    // Single quotes inside the command are closed and reopened around \'.
    std::string quoted = std::string("'") + measuringProgram + "' --measure '";
    for (char c : command) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    std::FILE* p = popen(quoted.c_str(), "r");
    Measure m;
    m.ok = p != nullptr && std::fscanf(p, "%lf %lf %lf %d", &m.seconds, &m.cpuSeconds, &m.peakMiB, &m.status) == 4 &&
           m.status == expectedStatus;
    if (p != nullptr) pclose(p);
    return m;
}

Measure median(const std::string& command, int runs, int expectedStatus) {
    std::vector<Measure> all;
    for (int i = 0; i < runs; ++i) all.push_back(runOnce(command, expectedStatus));
    std::sort(all.begin(), all.end(), [](const Measure& a, const Measure& b) { return a.seconds < b.seconds; });
    Measure m = all[all.size() / 2];
    for (const Measure& x : all) m.ok = m.ok && x.ok;
    return m;
}

// The medians of several commands whose runs alternate (one run of each in
// turn): a machine whose speed drifts from minute to minute then weighs on
// all of them alike, and their ratios hold.
std::vector<Measure> interleavedMedians(const std::vector<std::string>& commands, int runs) {
    std::vector<std::vector<Measure>> all(commands.size());
    for (int i = 0; i < runs; ++i) {
        for (size_t c = 0; c < commands.size(); ++c) all[c].push_back(runOnce(commands[c], 0));
    }
    std::vector<Measure> medians;
    for (std::vector<Measure>& runsOfOne : all) {
        std::sort(runsOfOne.begin(), runsOfOne.end(),
                  [](const Measure& a, const Measure& b) { return a.seconds < b.seconds; });
        Measure m = runsOfOne[runsOfOne.size() / 2];
        for (const Measure& x : runsOfOne) m.ok = m.ok && x.ok;
        medians.push_back(m);
    }
    return medians;
}

}  // namespace tabweld::bench
