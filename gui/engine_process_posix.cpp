// EngineProcess on POSIX systems: posix_spawn with a pipe for standard
// output and standard error, /dev/null for standard input; the pipe read
// as it becomes readable, the end found by waitpid; SIGTERM to ask the
// engine to end, SIGKILL to end it.
#include "engine_process.h"

#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace tabweld::gui {

namespace {

// How often the end of the engine process is looked for.
constexpr int reapIntervalMs = 20;

// Starts the program with standard output and standard error on `out` and
// standard input on /dev/null, with the stop signals at their defaults and
// none blocked. Returns the process id, or -1.
pid_t spawn(const std::string& programPath, const std::vector<std::string>& arguments, int out) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(programPath.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, out, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGTERM, SIGINT, SIGPIPE, SIGHUP}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, programPath.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

ProcessEnd processEnd(int status) {
    ProcessEnd end;
    if (WIFSIGNALED(status)) {
        end.signalled = true;
        end.code = WTERMSIG(status);
        if (const char* name = ::sigabbrev_np(end.code)) end.signalName = std::string("SIG") + name;
    } else {
        end.code = WEXITSTATUS(status);
    }
    return end;
}

}  // namespace

bool endedAbnormally(const ProcessEnd& end) {
    return end.signalled || (end.code != 0 && end.code != 255);
}

struct EngineProcess::Impl {
    pid_t pid = -1;
    int pipeRead = -1;
    bool ended = false;
    OutputHandler onOutput;
    EndHandler onEnd;
    std::unique_ptr<QSocketNotifier> readable;
    QTimer reaper;

    // Everything the pipe holds now, without waiting; false at its end.
    bool drain() {
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(pipeRead, buffer, sizeof buffer);
            if (got > 0) {
                onOutput(std::string_view(buffer, static_cast<std::size_t>(got)));
                continue;
            }
            if (got < 0 && errno == EINTR) continue;
            return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }

    void reap() {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done != pid && !(done < 0 && errno == ECHILD)) return;
        reaper.stop();
        readable.reset();
        ended = true;
        // What the engine wrote before it ended is in the pipe by now.
        drain();
        onEnd(processEnd(status));
    }

    ~Impl() {
        if (pid > 0 && !ended) {
            ::kill(pid, SIGKILL);
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
        readable.reset();
        if (pipeRead >= 0) ::close(pipeRead);
    }
};

EngineProcess::EngineProcess() : impl_(std::make_unique<Impl>()) {}

EngineProcess::~EngineProcess() = default;

bool EngineProcess::start(const std::string& programPath, const std::vector<std::string>& arguments,
                          OutputHandler onOutput, EndHandler onEnd) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    const pid_t pid = spawn(programPath, arguments, fds[1]);
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return false;
    }
    Impl& p = *impl_;
    p.pid = pid;
    p.pipeRead = fds[0];
    p.onOutput = std::move(onOutput);
    p.onEnd = std::move(onEnd);
    ::fcntl(p.pipeRead, F_SETFL, ::fcntl(p.pipeRead, F_GETFL) | O_NONBLOCK);
    p.readable = std::make_unique<QSocketNotifier>(p.pipeRead, QSocketNotifier::Read);
    QObject::connect(p.readable.get(), &QSocketNotifier::activated, [&p] {
        if (!p.drain()) p.readable->setEnabled(false);
    });
    QObject::connect(&p.reaper, &QTimer::timeout, [&p] { p.reap(); });
    p.reaper.start(reapIntervalMs);
    return true;
}

void EngineProcess::askToEnd() {
    if (impl_->pid > 0 && !impl_->ended) ::kill(impl_->pid, SIGTERM);
}

void EngineProcess::kill() {
    if (impl_->pid > 0 && !impl_->ended) ::kill(impl_->pid, SIGKILL);
}

}  // namespace tabweld::gui
