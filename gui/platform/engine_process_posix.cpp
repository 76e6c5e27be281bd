// EngineProcess on POSIX systems: posix_spawn with a pipe for standard
// output and standard error and /dev/null for standard input; a reader
// thread that takes the pipe's bytes as they come and notices the end of
// the process (through a pidfd where the kernel has them), even while a
// process the engine started still holds the pipe open. SIGTERM asks the
// engine to end, SIGKILL ends it.
#include "engine_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

extern char** environ;

namespace tabweld::gui {

namespace {

// Without a pidfd, how often the reader looks whether the process has ended
// while the pipe stays open.
constexpr int endLookIntervalMs = 50;

// The environment the engine gets: the dialog's own, with `overrides` set.
std::vector<std::string> environmentWith(
    const std::vector<std::pair<std::string, std::string>>& overrides) {
    std::set<std::string> names;
    for (const auto& [name, value] : overrides) names.insert(name);
    std::vector<std::string> entries;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text(*entry);
        const std::size_t equals = text.find('=');
        if (equals != std::string_view::npos && names.count(std::string(text.substr(0, equals))))
            continue;
        entries.emplace_back(text);
    }
    for (const auto& [name, value] : overrides) entries.push_back(name + '=' + value);
    return entries;
}

// Starts the program with standard output and standard error on `out` and
// standard input on /dev/null, with the stop signals at their defaults and
// none blocked. Returns the process id, or -1.
pid_t spawn(const EngineLaunch& launch, int out) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(launch.program.c_str()));
    for (const std::string& argument : launch.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const std::vector<std::string> environment = environmentWith(launch.environment);
    std::vector<char*> envp;
    for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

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
    const int rc = ::posix_spawn(&pid, launch.program.c_str(), &actions, &attributes, argv.data(),
                                 envp.data());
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

struct EngineProcess::Impl {
    // Guards pid against being signalled once it has been reaped (and its
    // number may belong to another process).
    std::mutex mutex;
    std::condition_variable reapedChanged;
    pid_t pid = -1;
    bool reaped = false;
    int pipeRead = -1;
    int pidfd = -1;
    std::thread reader;

    // False when the signal could not be sent to a process still there.
    bool signal(int number) {
        const std::lock_guard<std::mutex> lock(mutex);
        return pid <= 0 || reaped || ::kill(pid, number) == 0;
    }

    // Everything the pipe holds now, without waiting; false at its end.
    bool drain(const OutputHandler& onOutput) {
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

    // True once the process has ended; it stays unreaped until reap().
    bool ended(bool wait) {
        siginfo_t info{};
        const int flags = WEXITED | WNOWAIT | (wait ? 0 : WNOHANG);
        for (;;) {
            const int rc = ::waitid(P_PID, static_cast<id_t>(pid), &info, flags);
            if (rc == 0) return info.si_pid == pid;
            if (errno != EINTR) return true;  // nothing left to wait for
        }
    }

    void readUntilEnd(const OutputHandler& onOutput, const EndHandler& onEnd) {
        bool pipeOpen = true;
        while (!ended(false)) {
            if (!pipeOpen && pidfd < 0) {
                ended(true);
                break;
            }
            pollfd fds[2];
            nfds_t count = 0;
            if (pipeOpen) fds[count++] = {pipeRead, POLLIN, 0};
            if (pidfd >= 0) fds[count++] = {pidfd, POLLIN, 0};
            const int rc = ::poll(fds, count, pidfd >= 0 ? -1 : endLookIntervalMs);
            if (rc < 0 && errno != EINTR) break;
            if (pipeOpen && rc > 0 && fds[0].revents != 0) pipeOpen = drain(onOutput);
        }
        // What the engine wrote before it ended is in the pipe by now.
        if (pipeOpen) drain(onOutput);
        int status = 0;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            reaped = true;
        }
        reapedChanged.notify_all();
        onEnd(processEnd(status));
    }
};

EngineProcess::EngineProcess() : impl_(std::make_unique<Impl>()) {}

EngineProcess::~EngineProcess() {
    Impl& p = *impl_;
    if (p.reader.joinable()) {
        p.signal(SIGKILL);
        p.reader.join();
    }
    if (p.pipeRead >= 0) ::close(p.pipeRead);
    if (p.pidfd >= 0) ::close(p.pidfd);
}

bool EngineProcess::start(const EngineLaunch& launch, OutputHandler onOutput, EndHandler onEnd) {
    Impl& p = *impl_;
    if (p.pid > 0) return false;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    const pid_t pid = spawn(launch, fds[1]);
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return false;
    }
    p.pid = pid;
    p.pipeRead = fds[0];
    ::fcntl(p.pipeRead, F_SETFL, ::fcntl(p.pipeRead, F_GETFL) | O_NONBLOCK);
    // (Called directly: glibc's declaration of pidfd_open is not C++-ready.)
    p.pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    p.reader = std::thread([&p, onOutput = std::move(onOutput), onEnd = std::move(onEnd)] {
        p.readUntilEnd(onOutput, onEnd);
    });
    return true;
}

bool EngineProcess::askToEnd() { return impl_->signal(SIGTERM); }

void EngineProcess::kill() { impl_->signal(SIGKILL); }

bool EngineProcess::endWithin(int graceMs) {
    Impl& p = *impl_;
    if (!p.reader.joinable()) return false;
    p.signal(SIGTERM);
    bool killed = false;
    {
        std::unique_lock<std::mutex> lock(p.mutex);
        const auto grace = std::chrono::milliseconds(graceMs);
        if (!p.reapedChanged.wait_for(lock, grace, [&p] { return p.reaped; })) {
            ::kill(p.pid, SIGKILL);
            killed = true;
        }
    }
    p.reader.join();
    return killed;
}

}  // namespace tabweld::gui
