// The engine run in a child process: fork, redirect, exec, capture, wait.
#include "engine_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace tabweld::testing {

// Runs a program in a forked child whose standard input and output are pipes, with the runner
// placed in front of it if one is named. A feeder thread writes the input while the calling thread
// reads the output to its end, so a full pipe one way does not hold up the other. Only then is the
// child reaped and the feeder joined, and the wait status becomes one signed number.
const char* enginePath() {
    const char* other = std::getenv("TABWELD_TEST_ENGINE");
    return other != nullptr && *other != '\0' ? other : TABWELD_PATH;
}

const char* engineRunner() {
    const char* runner = std::getenv("TABWELD_TEST_RUNNER");
    return runner != nullptr && *runner != '\0' ? runner : nullptr;
}

namespace {

// Close-on-exec drops the child's spare ends; otherwise it would hold the write end of its own
// input and never see that input end.
void makePipe(int fds[2]) {
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;  // EPIPE: the program has closed its end
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

EngineRun runEngine(const std::vector<std::string>& args, const EngineOptions& options) {
    // A program that stops reading its input must not kill the test.
    ::signal(SIGPIPE, SIG_IGN);

    // With runner R, program P and argument a, this becomes R, P, a, and execv starts R. The argv
    // pointers refer to these strings, so the vector must not change once they are taken.
    std::vector<std::string> argvText = {options.program};
    if (engineRunner() != nullptr) argvText.insert(argvText.begin(), engineRunner());
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    int in[2];
    makePipe(out);
    makePipe(in);
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::signal(SIGPIPE, SIG_DFL);
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        if (options.inChild && !options.inChild()) ::_exit(kSetupFailed);
        ::execv(argv[0], argv.data());
        ::_exit(kExecFailed);
    }
    ::close(out[1]);
    ::close(in[0]);
    if (options.onStart) options.onStart(pid);

    // Closing the write end tells the child that its input is over, even when there was none.
    std::thread feeder([&options, fd = in[1]] {
        if (options.input) {
            std::string chunk;
            while (options.input(chunk) && writeAll(fd, chunk)) {
            }
        }
        ::close(fd);
    });

    EngineRun run;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        run.console.append(buffer, static_cast<size_t>(n));
    }
    ::close(out[0]);

    int wstatus = 0;
    while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    // With the child gone, a write still blocked fails with EPIPE, so the feeder can finish.
    feeder.join();
    // An exit with 3 gives 3; death by SIGKILL (9) gives -9.
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -WTERMSIG(wstatus);
    return run;
}

}  // namespace tabweld::testing
