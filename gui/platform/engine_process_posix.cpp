// EngineProcess on POSIX systems: posix_spawn with a pipe for standard
// output and standard error and /dev/null for standard input; a reader
// thread that takes the pipe's bytes as they come and notices the end of
// the process (through a pidfd where the kernel has them), even while a
// process the engine started still holds the pipe open. SIGTERM asks the
// engine to end, SIGKILL ends it.
// Asked for, the progress channel and the report channel are one more pipe
// each: their write ends are the only descriptors the engine inherits
// beyond its standard streams (named in TABWELD_PROGRESS_FD and
// TABWELD_REPORT_FD), their read ends are read by the same thread.
#include "engine_process.h"
#include "progress_wire.h"
#include "report_wire.h"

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

// The variables that name the channels' descriptors to the engine.
constexpr const char* progressVariable = progress_wire::kPosixVariable;
constexpr const char* reportVariable = report_wire::kPosixVariable;

// The environment the engine gets: the dialog's own, with `overrides` set
// and the channels' variables dropped (a value the dialog itself inherited
// names no descriptor of the engine's).
std::vector<std::string> environmentWith(
    const std::vector<std::pair<std::string, std::string>>& overrides) {
    std::set<std::string> names{progressVariable, reportVariable};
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
// none blocked; `progress` and `report`, each when not -1, are inherited as
// they are (their close-on-exec flags cleared in the child alone). Returns
// the process id, or -1.
pid_t spawn(const EngineLaunch& launch, int out, int progress, int report) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(launch.program.c_str()));
    for (const std::string& argument : launch.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::pair<std::string, std::string>> overrides = launch.environment;
    if (progress >= 0) overrides.emplace_back(progressVariable, std::to_string(progress));
    if (report >= 0) overrides.emplace_back(reportVariable, std::to_string(report));
    const std::vector<std::string> environment = environmentWith(overrides);
    std::vector<char*> envp;
    for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, out, 2);
    if (progress >= 0) posix_spawn_file_actions_adddup2(&actions, progress, progress);
    if (report >= 0) posix_spawn_file_actions_adddup2(&actions, report, report);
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
    int progressRead = -1;  // the progress channel's read end, when asked for
    int reportRead = -1;    // the report channel's read end, when asked for
    int pidfd = -1;
    std::thread reader;

    // False when the signal could not be sent to a process still there.
    bool signal(int number) {
        const std::lock_guard<std::mutex> lock(mutex);
        return pid <= 0 || reaped || ::kill(pid, number) == 0;
    }

    // Everything the pipe `fd` holds now, without waiting; false at its end.
    static bool drain(int fd, const OutputHandler& onBytes) {
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got > 0) {
                if (onBytes) onBytes(std::string_view(buffer, static_cast<std::size_t>(got)));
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

    void readUntilEnd(const OutputHandler& onOutput, const EndHandler& onEnd,
                      const ProgressHandler& onProgress, const ReportHandler& onReport) {
        // The pipes read, each while it is open: the output, then the
        // channels asked for.
        struct Pipe {
            int fd;
            const OutputHandler& onBytes;
            bool open;
        };
        Pipe pipes[] = {{pipeRead, onOutput, true},
                        {progressRead, onProgress, progressRead >= 0},
                        {reportRead, onReport, reportRead >= 0}};
        constexpr nfds_t pipeCount = sizeof pipes / sizeof pipes[0];
        auto anyOpen = [&pipes] {
            for (const Pipe& pipe : pipes)
                if (pipe.open) return true;
            return false;
        };
        while (!ended(false)) {
            if (!anyOpen() && pidfd < 0) {
                ended(true);
                break;
            }
            pollfd fds[pipeCount + 1];
            nfds_t at[pipeCount];  // where each open pipe is among fds
            nfds_t count = 0;
            for (nfds_t i = 0; i < pipeCount; ++i) {
                at[i] = count;
                if (pipes[i].open) fds[count++] = {pipes[i].fd, POLLIN, 0};
            }
            if (pidfd >= 0) fds[count++] = {pidfd, POLLIN, 0};
            const int rc = ::poll(fds, count, pidfd >= 0 ? -1 : endLookIntervalMs);
            if (rc < 0 && errno != EINTR) break;
            if (rc <= 0) continue;
            for (nfds_t i = 0; i < pipeCount; ++i) {
                if (pipes[i].open && fds[at[i]].revents != 0) pipes[i].open = drain(pipes[i].fd, pipes[i].onBytes);
            }
        }
        // What the engine wrote before it ended is in the pipes by now: the
        // report, written at the very end, is taken whole before the end is
        // reported.
        for (nfds_t i = pipeCount; i-- > 0;) {
            if (pipes[i].open) drain(pipes[i].fd, pipes[i].onBytes);
        }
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
    if (p.progressRead >= 0) ::close(p.progressRead);
    if (p.reportRead >= 0) ::close(p.reportRead);
    if (p.pidfd >= 0) ::close(p.pidfd);
}

bool EngineProcess::start(const EngineLaunch& launch, OutputHandler onOutput, EndHandler onEnd,
                          ProgressHandler onProgress, ReportHandler onReport) {
    Impl& p = *impl_;
    if (p.pid > 0) return false;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    // The channels, read without waiting like the output. One that cannot
    // be made leaves the engine without it, not without its run.
    int progress[2] = {-1, -1};
    if (launch.progress && ::pipe2(progress, O_CLOEXEC) != 0) progress[0] = progress[1] = -1;
    int report[2] = {-1, -1};
    if (launch.report && ::pipe2(report, O_CLOEXEC) != 0) report[0] = report[1] = -1;
    const pid_t pid = spawn(launch, fds[1], progress[1], report[1]);
    ::close(fds[1]);
    if (progress[1] >= 0) ::close(progress[1]);
    if (report[1] >= 0) ::close(report[1]);
    if (pid < 0) {
        ::close(fds[0]);
        if (progress[0] >= 0) ::close(progress[0]);
        if (report[0] >= 0) ::close(report[0]);
        return false;
    }
    p.pid = pid;
    p.pipeRead = fds[0];
    p.progressRead = progress[0];
    p.reportRead = report[0];
    for (const int fd : {p.pipeRead, p.progressRead, p.reportRead}) {
        if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    // (Called directly: glibc's declaration of pidfd_open is not C++-ready.)
    p.pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    p.reader = std::thread([&p, onOutput = std::move(onOutput), onEnd = std::move(onEnd),
                            onProgress = std::move(onProgress), onReport = std::move(onReport)] {
        p.readUntilEnd(onOutput, onEnd, onProgress, onReport);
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
