// peak_memory_runner: runs a program and reports its peak resident memory.
//
// A child forked from a large process (a test binary that has already run
// many tests) shares the parent's resident pages until it execs, and the
// kernel counts them in the peak that wait4 reports for it. This small
// program is exec'd first and forks the program to measure from itself, so
// that the peak reported is the measured program's own.
//
//   peak_memory_runner ADDRESS_SPACE_BYTES CONSOLE_FILE PROGRAM [ARG...]
//
// Runs PROGRAM with its standard output into CONSOLE_FILE, its standard
// input from /dev/null and its address space limited, then prints
// "STATUS PEAK_KIB": the exit status (or minus the signal that ended it) and
// its peak resident set in KiB. Exits 2 when PROGRAM could not be run.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s ADDRESS_SPACE_BYTES CONSOLE_FILE PROGRAM [ARG...]\n", argv[0]);
        return 2;
    }
    const rlim_t addressSpace = std::strtoull(argv[1], nullptr, 10);
    const pid_t pid = ::fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        const rlimit limit{addressSpace, addressSpace};
        const int out = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = ::open("/dev/null", O_RDONLY);
        if (out < 0 || in < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(in, STDIN_FILENO) < 0 ||
            ::setrlimit(RLIMIT_AS, &limit) != 0) {
            ::_exit(126);
        }
        ::execv(argv[3], argv + 3);
        ::_exit(127);
    }
    int wstatus = 0;
    rusage usage{};
    while (::wait4(pid, &wstatus, 0, &usage) < 0) {
        if (errno != EINTR) return 2;
    }
    const int status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -WTERMSIG(wstatus);
    std::printf("%d %ld\n", status, usage.ru_maxrss);
    return 0;
}
