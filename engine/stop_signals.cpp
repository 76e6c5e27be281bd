// Stop signals: removal of an unfinished output file, then the signal's
// default action.
#include "stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tabweld {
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

sigset_t stopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kStopSignals) sigaddset(&set, s);
    return set;
}

}  // namespace

void installStopSignals() {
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

int openOutputRemovedOnStop(const char* path) {
    const sigset_t stops = stopSignalSet();
    sigset_t previous;
    ::pthread_sigmask(SIG_BLOCK, &stops, &previous);
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const int openErrno = errno;
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // Devices and FIFOs are never removed.
        outputPath = path;
        outputDev = st.st_dev;
        outputIno = st.st_ino;
        outputArmed = 1;
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = openErrno;
    return fd;
}

void keepOutput() { outputArmed = 0; }

}  // namespace tabweld
