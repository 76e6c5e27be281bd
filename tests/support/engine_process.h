// Runs the built TABWELD program in a child process: with its standard
// output captured, its standard input fed from the test (or left empty), and
// an optional step run in the child just before exec (lowering a resource
// limit, dropping privileges).
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace tabweld::testing {

// The path of the TABWELD program to test: the one this build made, or the
// one named by the environment variable TABWELD_TEST_ENGINE (the Windows
// TABWELD.exe, run under Wine).
const char* enginePath();
// The program that runs the engine (TABWELD_TEST_RUNNER, such as Wine's
// launcher), or null when the engine runs by itself.
const char* engineRunner();

struct EngineRun {
    // The exit status (0 to 255), or minus the signal that ended the process.
    int status = 0;
    // Everything the program wrote to standard output, unconverted.
    std::string console;
};

struct EngineOptions {
    // The program to run; the built TABWELD by default.
    std::string program = enginePath();
    // Produces standard input piece by piece: fills `chunk` and returns true,
    // or returns false at the end. Writing stops early when the program
    // closes its end. Without it, standard input is empty.
    std::function<bool(std::string& chunk)> input;
    // Run in the child after fork, before exec. Only async-signal-safe calls
    // (and setenv: the test process has no other thread at fork). Returning
    // false ends the child with kSetupFailed.
    std::function<bool()> inChild;
    // Called with the child's process id as soon as it runs, before any
    // input is fed (a test that signals the program keeps it).
    std::function<void(pid_t)> onStart;
};

// Exit status of a child whose inChild step failed, and of one that could not
// exec the program.
constexpr int kSetupFailed = 126;
constexpr int kExecFailed = 127;

// Runs the program with the arguments (without the program name) and waits
// for it.
EngineRun runEngine(const std::vector<std::string>& args, const EngineOptions& options = {});

}  // namespace tabweld::testing
