// The operating system calls of the engine on Linux and other POSIX systems.
#include "platform.h"

#include <fcntl.h>
#include <langinfo.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <strings.h>

namespace tabweld::platform {
namespace {

void fillIdentity(const struct stat& st, FileIdentity* identity) {
    identity->volume = static_cast<uint64_t>(st.st_dev);
    identity->index = static_cast<uint64_t>(st.st_ino);
    identity->regular = S_ISREG(st.st_mode);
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
    // The locale is asked only for a terminal: a file or a pipe always gets
    // code page 932, whatever the locale says.
    if (::isatty(STDOUT_FILENO) != 1 || std::setlocale(LC_CTYPE, "") == nullptr) return false;
    const char* codeset = ::nl_langinfo(CODESET);
    return codeset != nullptr && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0);
}

std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return local;
}

// ---- Stop requests ----

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The output file to remove, read by the handler: set while the stop signals
// are blocked, so the handler never sees it half written.
const char* volatile outputPath = nullptr;
dev_t outputDev = 0;
ino_t outputIno = 0;
volatile sig_atomic_t outputArmed = 0;

void onStop(int signal) {
    if (outputArmed != 0) {
        // Only the very file this run opened, should the path have been
        // replaced meanwhile.
        struct stat st {};
        if (::stat(outputPath, &st) == 0 && st.st_dev == outputDev && st.st_ino == outputIno) {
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
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

int createOutput(const char* path, bool* emptyLater) {
    *emptyLater = false;
    sigset_t stops;
    sigemptyset(&stops);
    for (int s : kStopSignals) sigaddset(&stops, s);
    sigset_t previous;
    ::pthread_sigmask(SIG_BLOCK, &stops, &previous);
    // Without O_TRUNC: the caller empties a regular file (emptyLater), and
    // devices and FIFOs have nothing to empty.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // Devices and FIFOs are never removed.
        outputPath = path;
        outputDev = st.st_dev;
        outputIno = st.st_ino;
        outputArmed = 1;
        *emptyLater = st.st_size > 0;
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return fd;
}

void keepOutput() { outputArmed = 0; }

}  // namespace tabweld::platform
