// The operating system calls of the engine on Linux and other POSIX systems.
#include "platform.h"

#include "locale_name.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <optional>
#include <utility>

#include "line_drawing.h"
#include "progress_wire.h"
#include "report_wire.h"

namespace tabweld::platform {
namespace {

void fillIdentity(const struct stat& st, FileIdentity* identity) {
    identity->volume = static_cast<uint64_t>(st.st_dev);
    identity->index = static_cast<uint64_t>(st.st_ino);
    identity->regular = S_ISREG(st.st_mode);
    identity->stream = S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
    identity->size = identity->regular ? static_cast<uint64_t>(st.st_size) : 0;
}

}  // namespace

// ---- Files ----

int openInput(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool identityOf(int fd, FileIdentity* identity) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    fillIdentity(st, identity);
    return true;
}

bool identityOfPath(const char* path, FileIdentity* identity) {
    struct stat st {};
    if (::stat(path, &st) != 0) return false;
    fillIdentity(st, identity);
    return true;
}

long readSome(int fd, void* buffer, size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0) return static_cast<long>(n);
        if (errno != EINTR) return -1;
    }
}

long writeSome(int fd, const void* bytes, size_t size) {
    for (;;) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n >= 0) return static_cast<long>(n);
        if (errno != EINTR) return -1;
    }
}

bool truncateFile(int fd, uint64_t size) { return ::ftruncate(fd, static_cast<off_t>(size)) == 0; }

bool closeFile(int fd) { return ::close(fd) == 0; }

int duplicateFile(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }

// ---- Memory ----

void* allocateZeroed(size_t bytes) {
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    ::madvise(p, bytes, MADV_HUGEPAGE);  // a hint; without it the pages are small
    return p;
}

void releaseZeroed(void* memory, size_t bytes) { ::munmap(memory, bytes); }

void prefault(void* memory, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    static const size_t pageSize = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<uintptr_t>(memory);
    const uintptr_t first = (start + pageSize - 1) & ~(pageSize - 1);
    const uintptr_t end = (start + bytes) & ~(pageSize - 1);
    // A kernel without it (before Linux 5.14) answers EINVAL: the pages then
    // come one fault at a time, as they would have.
    if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)memory;
    (void)bytes;
#endif
}

// ---- Console and time ----

bool holdStandardStreams() {
    bool outputOpen = true;
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        if (fd == STDOUT_FILENO) outputOpen = false;
        // Opened in order, /dev/null takes the lowest free descriptor: fd.
        const int held = ::open("/dev/null", O_RDWR);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
    return outputOpen;
}

long writeConsole(const void* bytes, size_t size) { return writeSome(STDOUT_FILENO, bytes, size); }

bool consoleIsUtf8() {
    // A file or a pipe always gets code page 932. For a terminal the locale
    // variables' text decides, as terminal programs read it: the first one
    // set of LC_ALL, LC_CTYPE and LANG names a UTF-8 character set. Whether
    // the locale is installed does not matter: the terminal's character set
    // is what the text must match.
    return ::isatty(STDOUT_FILENO) == 1 && localeNamesUtf8(localeVariable());
}

std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return local;
}

// ---- Progress ----

const char* progressChannelVariable() { return progress_wire::kPosixVariable; }
const char* reportChannelVariable() { return report_wire::kPosixVariable; }

intptr_t adoptChannel(uint64_t value) {
    if (value <= STDERR_FILENO || value > INT_MAX) return -1;
    const int fd = static_cast<int>(value);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || (flags & O_ACCMODE) == O_RDONLY) return -1;
    // Only the descriptor's own flag: the open file, which the process that
    // handed it over shares, is left as it is (no O_NONBLOCK on it: a
    // terminal or a pipe of the caller's would stay non-blocking after the
    // run). writeProgress asks poll instead.
    ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
    return fd;
}

ProgressWrite writeProgress(intptr_t channel, std::string_view line) {
    const int fd = static_cast<int>(channel);
    struct pollfd p {};
    p.fd = fd;
    p.events = POLLOUT;
    int ready;
    do {
        ready = ::poll(&p, 1, 0);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return ProgressWrite::kBroken;
    // Not writable now: a pipe or FIFO whose reader has not kept up. A line
    // (far shorter than PIPE_BUF) goes in whole once there is room.
    if (ready == 0 || (p.revents & POLLOUT) == 0) return ProgressWrite::kWouldBlock;
    for (;;) {
        const ssize_t n = ::write(fd, line.data(), line.size());
        if (n == static_cast<ssize_t>(line.size())) return ProgressWrite::kWritten;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return ProgressWrite::kWouldBlock;
        return ProgressWrite::kBroken;
    }
}

bool writeWhole(intptr_t channel, std::string_view bytes) {
    const int fd = static_cast<int>(channel);
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A descriptor the caller made non-blocking: wait for room.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            struct pollfd p {};
            p.fd = fd;
            p.events = POLLOUT;
            if (::poll(&p, 1, -1) < 0 && errno != EINTR) return false;
            if ((p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return false;
            continue;
        }
        return false;
    }
    return true;
}

bool channelIsOneOf(intptr_t channel, std::initializer_list<int> fds) {
    struct stat ch {};
    if (::fstat(static_cast<int>(channel), &ch) != 0) return false;
    for (int fd : fds) {
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_dev == ch.st_dev && st.st_ino == ch.st_ino) return true;
    }
    return false;
}

bool progressLineWanted() { return ::isatty(STDOUT_FILENO) == 1 && ::isatty(STDERR_FILENO) == 1; }

long writeStandardError(const void* bytes, size_t size) { return writeSome(STDERR_FILENO, bytes, size); }

size_t terminalColumns() {
    struct winsize size {};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

namespace {

// In the stop handler: once a drawing under way has ended, blanks the line.
void blankDrawnLine() {
    const size_t columns = stopLineDrawing([] {
        const struct timespec millisecond = {0, 1000000};
        ::nanosleep(&millisecond, nullptr);
    });
    if (columns == 0) return;
    char bytes[kMaxBlankedColumns + 2];
    bytes[0] = '\r';
    for (size_t i = 1; i <= columns; ++i) bytes[i] = ' ';
    bytes[columns + 1] = '\r';
    const char* at = bytes;
    size_t size = columns + 2;
    while (size > 0) {
        const ssize_t n = ::write(STDERR_FILENO, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        at += n;
        size -= static_cast<size_t>(n);
    }
}

}  // namespace

// ---- Stop requests ----

namespace {

// The signals that end a run the way a stop request does: what a terminal,
// a job control or a resource limit sends to end a process whose default
// action is to end it (the set compressors such as gzip clean up after).
constexpr int kStopSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGALRM, SIGUSR1,
                                SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF};

sigset_t stopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kStopSignals) sigaddset(&set, s);
    return set;
}

// The output file to clean up, read by the handler: set while the stop
// signals are held back, so the handler never sees it half written. The
// handler runs on the main thread only (every other thread holds the stop
// signals back from its start, StopRequestsHeldBack), which is also the only
// thread that writes the output: when it runs, no write is under way.
int outputFd = -1;
const char* outputPath = nullptr;
dev_t outputDev = 0;
ino_t outputIno = 0;
bool outputCreated = false;  // this run made the file (its name was free)
volatile sig_atomic_t outputArmed = 0;

void onStop(int signal) {
    blankDrawnLine();
    if (outputArmed != 0) {
        // Through the file the run has open: whatever its path names now (a
        // symbolic or hard link, a file replaced meanwhile), this very file
        // is cut back to empty, as the run had emptied it. Only a file this
        // run created loses its name too, and only while the name is still
        // the file's own (not a link that now stands in its place).
        ::ftruncate(outputFd, 0);
        struct stat st {};
        if (outputCreated && ::lstat(outputPath, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == outputDev &&
            st.st_ino == outputIno) {
            ::unlink(outputPath);
        }
    }
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    // The handler runs with SA_NODEFER: the signal is delivered at once.
    ::raise(signal);
}

}  // namespace

StopRequestsHeldBack::StopRequestsHeldBack() {
    static_assert(sizeof(sigset_t) <= sizeof saved_);
    const sigset_t stops = stopSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &stops, reinterpret_cast<sigset_t*>(saved_));
}

StopRequestsHeldBack::~StopRequestsHeldBack() {
    ::pthread_sigmask(SIG_SETMASK, reinterpret_cast<const sigset_t*>(saved_), nullptr);
}

void installStopHandling() {
    for (int s : kStopSignals) {
        struct sigaction old {};
        if (::sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = onStop;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_NODEFER;
        ::sigaction(s, &action, nullptr);
    }
    // A write beyond the file size limit (SIGXFSZ) or to a pipe or FIFO
    // whose reader has gone (SIGPIPE) fails like any other write, with the
    // run's message, instead of ending the process silently.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

namespace {

// Opens the output path for writing, creating the file when the name is
// free; *created tells whether this open made it. Called with stop requests
// held back (`held`), and returns with them held back again: they are let
// through only while an existing name is opened, since opening a FIFO waits
// for its reader and a stop request must end the run meanwhile.
int openOutputPath(const char* path, std::optional<StopRequestsHeldBack>& held, bool* created) {
    // Without O_TRUNC: the caller empties a regular file (emptyLater), and
    // devices and FIFOs have nothing to empty. A new file is made while stop
    // requests are held back, so that none can leave it behind unregistered;
    // creating it never waits.
    int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    *created = fd >= 0;
    if (fd < 0 && errno == EEXIST) {
        // The name is taken: a file, a device, a FIFO or a link.
        held.reset();
        fd = ::open(path, O_WRONLY | O_CLOEXEC);
        // A symbolic link to nothing (or a name removed meanwhile): created
        // now, but not known to be this run's own, so a stop never removes
        // its name.
        if (fd < 0 && errno == ENOENT) fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        held.emplace();
    }
    return fd;
}

// Takes the run's lock on a regular output file: an exclusive flock, never
// waited for, held by the open file (and so by every duplicate of its
// descriptor) until the run's last descriptor of it closes or the process
// ends, however it ends. flock rather than an fcntl lock: a classic fcntl
// lock belongs to the process and goes with the first close of any
// descriptor of the file, an open-file-description fcntl lock exists on
// Linux only, and flock is also what flock(1) takes, so a script can hold
// the output against the engine the same way. Returns false only when
// another open of the file holds a lock on it; a file system that cannot
// lock at all (EINVAL, ENOLCK, EOPNOTSUPP and the like) does not stop the
// run.
bool lockOutput(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        return errno != EWOULDBLOCK;
    }
    return true;
}

}  // namespace

int createOutput(const char* path, bool* emptyLater) {
    *emptyLater = false;
    std::optional<StopRequestsHeldBack> held(std::in_place);
    // A file whose last name went between this run's open and its lock
    // (another run, stopped, removed the file it had created and so let go
    // of its lock) would take records no name leads to: the path is opened
    // afresh, once.
    for (int attempt = 0;; ++attempt) {
        bool created = false;
        const int fd = openOutputPath(path, held, &created);
        struct stat st {};
        // Devices and FIFOs are never touched, nor locked.
        if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return fd;
        // Before the file is emptied or registered for the clean-up: a run
        // refused here has changed nothing, and a file it created but whose
        // lock another run took first (opened under its name in between) is
        // that run's output, never removed by this one.
        if (!lockOutput(fd) || ::fstat(fd, &st) != 0) {
            ::close(fd);
            return -1;
        }
        if (st.st_nlink == 0 && attempt == 0) {
            ::close(fd);
            continue;
        }
        outputFd = fd;
        outputPath = path;
        outputDev = st.st_dev;
        outputIno = st.st_ino;
        outputCreated = created;
        outputArmed = 1;
        *emptyLater = st.st_size > 0;
        return fd;
    }
}

void keepOutput() { outputArmed = 0; }

}  // namespace tabweld::platform
