// Running the engine as a child process and collecting its output.
#include "engine_runner.h"

#include "run_progress_window.h"
#include "user_input_blocker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

extern char** environ;

namespace tabweld::gui {

namespace {

// How often the end of the engine process is looked for.
constexpr int reapIntervalMs = 20;

class Pipe {
public:
    Pipe() { ok_ = ::pipe2(fds_, O_CLOEXEC) == 0; }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    bool ok() const { return ok_; }
    int read() const { return fds_[0]; }
    int write() const { return fds_[1]; }
    void closeRead() { closeEnd(0); }
    void closeWrite() { closeEnd(1); }

private:
    void closeEnd(int i) {
        if (fds_[i] >= 0) ::close(fds_[i]);
        fds_[i] = -1;
    }
    int fds_[2] = {-1, -1};
    bool ok_ = false;
};

// Starts the program with standard output and standard error on `out` and
// standard input on /dev/null. Returns the process id, or -1.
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

// Everything the pipe holds now, without waiting; false at its end.
bool drain(int fd, std::string& output) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            output.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

}  // namespace

EngineRun runEngine(QWidget* owner, const std::string& programPath,
                    const std::vector<std::string>& arguments, const RunTimings& timings) {
    EngineRun run;
    Pipe pipe;
    if (!pipe.ok()) return run;
    const pid_t pid = spawn(programPath, arguments, pipe.write());
    pipe.closeWrite();
    if (pid < 0) return run;
    run.started = true;
    ::fcntl(pipe.read(), F_SETFL, ::fcntl(pipe.read(), F_GETFL) | O_NONBLOCK);

    UserInputBlocker blocker;
    QEventLoop loop;
    bool ended = false;
    QSocketNotifier readable(pipe.read(), QSocketNotifier::Read);
    QObject::connect(&readable, &QSocketNotifier::activated, [&] {
        if (!drain(pipe.read(), run.output)) readable.setEnabled(false);
    });

    QTimer reaper;
    QObject::connect(&reaper, &QTimer::timeout, [&] {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno == ECHILD)) {
            run.waitStatus = status;
            ended = true;
            loop.quit();
        }
    });
    reaper.start(reapIntervalMs);

    // Stopping: SIGTERM at once, SIGKILL if the engine is still there after
    // the grace period.
    QTimer killer;
    killer.setSingleShot(true);
    QObject::connect(&killer, &QTimer::timeout, [&] {
        if (!ended) {
            ::kill(pid, SIGKILL);
            run.killed = true;
        }
    });
    auto stop = [&] {
        if (run.stopped || ended) return;
        run.stopped = true;
        ::kill(pid, SIGTERM);
        killer.start(timings.graceMs);
    };

    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<RunProgressWindow> progress;
    QTimer showProgress;
    showProgress.setSingleShot(true);
    QObject::connect(&showProgress, &QTimer::timeout, [&] {
        if (ended) return;
        progress = std::make_unique<RunProgressWindow>(owner, clock);
        blocker.allow(progress.get());
        QObject::connect(progress.get(), &RunProgressWindow::stopRequested, stop);
        progress->show();
    });
    showProgress.start(timings.progressAfterMs);

    loop.exec();
    // What the engine wrote before it ended is in the pipe by now.
    drain(pipe.read(), run.output);
    return run;
}

}  // namespace tabweld::gui
