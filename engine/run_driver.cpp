// Run driver: argument check, opening order, ways out and the console log.
#include "run_driver.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>
#include <thread>

#include "console.h"
#include "join_pass.h"
#include "join_spec.h"
#include "master_index.h"
#include "master_load.h"
#include "messages.h"
#include "output_writer.h"
#include "record_reader.h"
#include "stop_signals.h"

namespace tabweld {
namespace {

constexpr int kFailure = 255;  // exit(-1) as the shell sees it

// An input file opened for reading. A directory counts as a failed open.
class InputFile {
public:
    bool open(const char* path) {
        fd_ = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) return false;
        if (::fstat(fd_, &stat_) != 0 || S_ISDIR(stat_.st_mode)) {
            close();
            return false;
        }
        return true;
    }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    ~InputFile() { close(); }
    int fd() const { return fd_; }
    // The file's size when it is a regular file, else 0.
    uint64_t sizeHint() const { return S_ISREG(stat_.st_mode) ? static_cast<uint64_t>(stat_.st_size) : 0; }
    // True when path names this very file (same device and inode) and it is
    // a regular file: opening path for writing would empty it.
    bool isSameRegularFile(const struct stat& other) const {
        return S_ISREG(stat_.st_mode) && S_ISREG(other.st_mode) && stat_.st_dev == other.st_dev &&
               stat_.st_ino == other.st_ino;
    }

private:
    int fd_ = -1;
    struct stat stat_ {};
};

// Threads for the join pass: one per core, at most eight.
unsigned joinThreads() { return std::clamp(std::thread::hardware_concurrency(), 1u, 8u); }

int fail(Message m) {
    printMessage(m);
    return kFailure;
}

// One run, from the argument check to the END line.
int runJoin(int argc, char** argv) {
    MasterIndex masterIndex;  // empty before the arguments are looked at

    bool leftJoin = false;
    if (argc == 7 && strcasecmp(argv[6], "-L") == 0) {
        leftJoin = true;
    } else if (argc != 6) {
        printUsage();
        return kFailure;
    }

    JoinSpec spec;
    if (parseJoinKeys(argv[4], &spec) != 0) return fail(Message::kJoinKeysWrong);
    if (parseOutputItems(argv[5], &spec) != 0) return fail(Message::kOutputItemsWrong);

    InputFile base;
    if (!base.open(argv[1])) return fail(Message::kBaseOpenFailed);
    InputFile master;
    if (!master.open(argv[2])) {
        base.close();
        return fail(Message::kMasterOpenFailed);
    }

    // Creating the output would empty an input that it names, before a byte
    // of that input has been read.
    struct stat outputStat {};
    if (::stat(argv[3], &outputStat) == 0 &&
        (base.isSameRegularFile(outputStat) || master.isSameRegularFile(outputStat))) {
        base.close();
        master.close();
        return fail(Message::kOutputSameAsInput);
    }
    const int outputFd = openOutputRemovedOnStop(argv[3]);
    if (outputFd < 0) {
        base.close();
        master.close();
        return fail(Message::kOutputOpenFailed);
    }
    OutputWriter output(outputFd);

    logLine("START");

    uint64_t inputCount = 0;
    uint64_t masterCount = 0;
    uint64_t outputCount = 0;
    int status = 0;
    {
        RecordReader masterReader(master.fd());
        status = loadMaster(masterReader, spec, masterIndex, &masterCount, master.sizeHint());
    }
    if (status == 0) {
        status = joinPass(base.fd(), spec, masterIndex, leftJoin, output, &inputCount, &outputCount,
                          joinThreads());
    }

    // Close everything: the index, then base, master and output. A write
    // failure first seen when the output is closed still fails the run.
    masterIndex.clearMasterIndex();
    base.close();
    master.close();
    const bool written = output.finish();
    keepOutput();
    if (status != 0) return kFailure;
    if (!written) return fail(Message::kOutputWriteFailed);

    printCounts(inputCount, masterCount, outputCount);
    logLine("END  ");
    return 0;
}

// Descriptors 0, 1 and 2 closed at start are held on /dev/null, so that no
// file this run opens gets one of them (an input read as standard input, an
// output written by the console). A closed standard output means the console
// text cannot be written: the run fails.
void holdStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        if (fd == STDOUT_FILENO) markConsoleFailed();
        // Opened in order, /dev/null takes the lowest free descriptor: fd.
        const int held = ::open("/dev/null", O_RDWR);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}

}  // namespace

int runTabweld(int argc, char** argv) {
    holdStandardDescriptors();
    installStopSignals();
    chooseConsoleEncoding();
    int status = kFailure;
    try {
        status = runJoin(argc, argv);
    } catch (const std::bad_alloc&) {
        // Memory ran out outside the two passes, which report it themselves:
        // for the read and write buffers of the files.
        printMessage(Message::kNoMemory);
    }
    // Console text that could not be written fails the run, whatever else
    // happened.
    return consoleFailed() ? kFailure : status;
}

}  // namespace tabweld
