// A shared library preloaded (LD_PRELOAD) into the engine by fault tests, to
// inject what is hard to bring about from outside:
// - a failed allocation: it fails exactly the n-th memory allocation of the
//   process, n from the environment variable TABWELD_FAIL_ALLOCATION, and on
//   exit writes the number of allocations made to the file named by
//   TABWELD_ALLOCATION_COUNT_FILE. Allocations are the calls of the malloc
//   family (operator new comes through malloc) and anonymous mmap (memory
//   mappings, thread stacks);
// - a read error part-way through a file: reads from the file opened by the
//   path TABWELD_FAIL_READ_PATH give its first TABWELD_FAIL_READ_AFTER bytes,
//   then fail with EIO;
// - a file that cannot be emptied: with TABWELD_FAIL_TRUNCATE set, every
//   ftruncate fails with EIO.
#include <fcntl.h>
#include <stdarg.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

std::atomic<long> allocations{0};
std::atomic<long> failAt{-1};  // -1: not read yet; 0: never fail

// True when this allocation is the one to fail.
bool failThisOne() {
    long target = failAt.load(std::memory_order_relaxed);
    if (target < 0) {
        const char* text = std::getenv("TABWELD_FAIL_ALLOCATION");  // allocates nothing
        target = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
        failAt.store(target, std::memory_order_relaxed);
    }
    const long n = allocations.fetch_add(1, std::memory_order_relaxed) + 1;
    if (n != target) return false;
    errno = ENOMEM;
    return true;
}

// The descriptor of the file whose reads fail, and the bytes read from it.
std::atomic<int> failingFd{-1};
std::atomic<long> bytesRead{0};

void noteOpen(const char* path, int fd) {
    const char* failing = std::getenv("TABWELD_FAIL_READ_PATH");
    if (fd >= 0 && failing != nullptr && std::strcmp(path, failing) == 0) failingFd.store(fd);
}

int realOpen(const char* path, int flags, mode_t mode) {
    return static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

__attribute__((destructor)) void writeCount() {
    const char* path = std::getenv("TABWELD_ALLOCATION_COUNT_FILE");
    if (path == nullptr) return;
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%ld\n", allocations.load());
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    if (::write(fd, text, static_cast<size_t>(n)) != n) {
        // Nothing to do: the test then finds no count.
    }
    ::close(fd);
}

}  // namespace

extern "C" {

void* malloc(size_t size) { return failThisOne() ? nullptr : __libc_malloc(size); }

void* calloc(size_t count, size_t size) { return failThisOne() ? nullptr : __libc_calloc(count, size); }

void* realloc(void* p, size_t size) { return failThisOne() ? nullptr : __libc_realloc(p, size); }

void* memalign(size_t alignment, size_t size) { return failThisOne() ? nullptr : __libc_memalign(alignment, size); }

void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }

int posix_memalign(void** out, size_t alignment, size_t size) {
    void* p = memalign(alignment, size);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}

void* mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset) {
    if ((flags & MAP_ANONYMOUS) != 0 && failThisOne()) return MAP_FAILED;
    return reinterpret_cast<void*>(::syscall(SYS_mmap, address, length, protection, flags, fd, offset));
}

int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & (O_CREAT | O_TMPFILE)) != 0) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    const int fd = realOpen(path, flags, mode);
    noteOpen(path, fd);
    return fd;
}

// The same function under its large-file name.
int open64(const char* path, int flags, ...) __attribute__((alias("open")));

ssize_t read(int fd, void* buffer, size_t size) {
    if (fd == failingFd.load() && fd >= 0) {
        const char* after = std::getenv("TABWELD_FAIL_READ_AFTER");
        const long limit = after != nullptr ? std::strtol(after, nullptr, 10) : 0;
        const long left = limit - bytesRead.load();
        if (left <= 0) {
            errno = EIO;
            return -1;
        }
        if (static_cast<long>(size) > left) size = static_cast<size_t>(left);
        const ssize_t n = ::syscall(SYS_read, fd, buffer, size);
        if (n > 0) bytesRead.fetch_add(n);
        return n;
    }
    return ::syscall(SYS_read, fd, buffer, size);
}

int ftruncate(int fd, off_t length) {
    if (std::getenv("TABWELD_FAIL_TRUNCATE") != nullptr) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_ftruncate, fd, length));
}

// The same function under its large-file name.
int ftruncate64(int fd, off_t length) __attribute__((alias("ftruncate")));

}  // extern "C"
