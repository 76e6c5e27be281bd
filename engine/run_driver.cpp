// Run driver: argument check, opening order, ways out and the console log.
#include "run_driver.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <thread>

#include "console.h"
#include "join_pass.h"
#include "join_request.h"
#include "key_report.h"
#include "master_index.h"
#include "master_load.h"
#include "messages.h"
#include "output_emptying.h"
#include "output_writer.h"
#include "platform.h"
#include "report_channel.h"
#include "run_progress.h"

namespace tabweld {
namespace {

constexpr int kFailure = -1;  // 255 as a POSIX shell sees it
constexpr int kConsoleFd = 1;  // standard output, where the console text goes
constexpr int kErrorFd = 2;    // standard error, where the progress line goes

// An input file opened for reading. A directory counts as a failed open.
class InputFile {
public:
    bool open(const char* path) {
        fd_ = platform::openInput(path);
        return fd_ >= 0 && platform::identityOf(fd_, &identity_);
    }
    void close() {
        if (fd_ >= 0) platform::closeFile(fd_);
        fd_ = -1;
    }
    ~InputFile() { close(); }
    int fd() const { return fd_; }
    // The file's size when it is a regular file, else 0.
    uint64_t sizeHint() const { return identity_.size; }
    // The file's size when it is known: a regular file's.
    std::optional<uint64_t> knownSize() const {
        return identity_.regular ? std::optional<uint64_t>(identity_.size) : std::nullopt;
    }
    // True when `other` is this very file and it is a regular file: opening
    // its path for writing would empty it.
    bool isSameRegularFile(const platform::FileIdentity& other) const {
        return identity_.regular && other.regular && identity_.volume == other.volume &&
               identity_.index == other.index;
    }

private:
    int fd_ = -1;
    platform::FileIdentity identity_;
};

// True when both are one regular file, or one pipe, FIFO or socket.
bool isSameFileOrStream(const platform::FileIdentity& a, const platform::FileIdentity& b) {
    return ((a.regular && b.regular) || (a.stream && b.stream)) && a.volume == b.volume && a.index == b.index;
}

// "-L" in any letter case.
bool isLeftJoinOption(const char* text) {
    return text[0] == '-' && std::toupper(static_cast<unsigned char>(text[1])) == 'L' && text[2] == '\0';
}

// Threads for the master load and the join pass: one per core, at most eight.
unsigned joinThreads() { return std::clamp(std::thread::hardware_concurrency(), 1u, 8u); }

int fail(Message m) {
    printMessage(m);
    return kFailure;
}

// One run, from the argument check to the END line.
int runJoin(int argc, char** argv) {
    MasterIndex masterIndex;  // empty before the arguments are looked at
    // The progress channel is taken on before any file is opened, so that
    // no file of the run's can take its number.
    RunProgress progress;
    // So is the report channel. The key report is gathered only when it is on.
    ReportChannel report = ReportChannel::fromEnvironment();

    bool leftJoin = false;
    if (argc == 7 && isLeftJoinOption(argv[6])) {
        leftJoin = true;
    } else if (argc != 6) {
        printUsage();
        return kFailure;
    }

    JoinRequest request;
    if (parseJoinKeys(argv[4], &request) != 0) return fail(Message::kJoinKeysWrong);
    if (parseOutputItems(argv[5], &request) != 0) return fail(Message::kOutputItemsWrong);

    InputFile base;
    if (!base.open(argv[1])) return fail(Message::kBaseOpenFailed);
    InputFile master;
    if (!master.open(argv[2])) {
        base.close();
        return fail(Message::kMasterOpenFailed);
    }

    // Creating the output would empty an input that it names, before a byte
    // of that input has been read.
    platform::FileIdentity outputIdentity;  // all zero when the output does not exist yet
    if (platform::identityOfPath(argv[3], &outputIdentity) &&
        (base.isSameRegularFile(outputIdentity) || master.isSameRegularFile(outputIdentity))) {
        base.close();
        master.close();
        return fail(Message::kOutputSameAsInput);
    }
    // Standard output that is the output file itself (`> out.csv`), or the
    // very pipe or FIFO the output's path leads to (`/dev/stdout` with
    // standard output piped), would write the console lines among the
    // records: refused before anything is written (the message then goes
    // where standard output goes). A device such as the null device or a
    // terminal takes both as it always has.
    platform::FileIdentity consoleIdentity;
    if (platform::identityOf(kConsoleFd, &consoleIdentity) && isSameFileOrStream(outputIdentity, consoleIdentity)) {
        base.close();
        master.close();
        return fail(Message::kOutputIsConsole);
    }
    bool emptyLater = false;
    const int outputFd = platform::createOutput(argv[3], &emptyLater);
    if (outputFd < 0) {
        base.close();
        master.close();
        return fail(Message::kOutputOpenFailed);
    }
    // An existing output is emptied while the master loads; started first,
    // so that a run that fails from here on leaves it empty.
    std::optional<OutputEmptying> emptying;
    if (emptyLater) emptying.emplace(outputFd);
    OutputWriter output(outputFd);
    // A progress channel that is one of these files, or the console, would
    // write its lines into them: it stays silent for the run.
    progress.offRunFiles({base.fd(), master.fd(), outputFd, kConsoleFd, kErrorFd});
    std::optional<MasterKeyReport> masterReport;
    std::optional<FirstKeys> unmatchedKeys;
    if (report.offRunFiles({base.fd(), master.fd(), outputFd, kConsoleFd, kErrorFd})) {
        masterReport.emplace();
        unmatchedKeys.emplace(kReportLookedAt, kReportLookedAt);
    }

    logLine("START");

    JoinCounts counts;
    uint64_t masterCount = 0;
    int status = 0;
    status = loadMaster(master.fd(), request, masterIndex, &masterCount, joinThreads(), master.sizeHint(),
                        kMasterBlockBytes, progress.beginPhase(ProgressPhase::kMaster, master.knownSize()),
                        masterReport ? &*masterReport : nullptr);
    progress.endPhase();
    // The output is empty before its first byte is written, however the
    // master load ended.
    if (emptying.has_value() && !emptying->finish() && status == 0) {
        printMessage(Message::kOutputWriteFailed);
        status = kFailure;
    }
    if (status == 0) {
        const JoinPassInput input{.baseFd = base.fd(),
                                  .request = request,
                                  .index = masterIndex,
                                  .leftJoin = leftJoin,
                                  .threads = joinThreads(),
                                  .bytesRead = progress.beginPhase(ProgressPhase::kJoin, base.knownSize()),
                                  .unmatched = unmatchedKeys ? &*unmatchedKeys : nullptr};
        status = joinPass(input, output, &counts);
        progress.endPhase();
    }
    // The report is made while the index is there to search for near
    // misses; it is written once the run has completed. Memory running out
    // for it costs the report, not the run.
    std::string reportText;
    if (status == 0 && masterReport) {
        const KeyCounts keyCounts{.matched = counts.matched,
                                  .unmatched = counts.input - counts.matched,
                                  .duplicates = masterCount - masterIndex.recordCount()};
        try {
            reportText = keyReportText(keyCounts, *masterReport, *unmatchedKeys, masterIndex);
        } catch (const std::bad_alloc&) {
            reportText.clear();
        }
    }

    // Close everything: the index, then base, master and output. A write
    // failure first seen when the output is closed still fails the run.
    masterIndex.clearMasterIndex();
    base.close();
    master.close();
    // Everything is written before the output stops being removed on a stop
    // request, and that ends before the file is closed.
    output.flush();
    platform::keepOutput();
    const bool written = output.finish();
    // The terminal line is erased before the counts and the END line.
    progress.finish();
    if (status != 0) return kFailure;
    if (!written) return fail(Message::kOutputWriteFailed);

    printCounts(counts.input, masterCount, counts.output);
    logLine("END  ");
    report.send(reportText);
    return 0;
}

}  // namespace

int runTabweld(int argc, char** argv) {
    // Standard descriptors closed at start are held on the null device, so
    // that no file this run opens takes their place; a closed standard output
    // means the console text cannot be written.
    if (!platform::holdStandardStreams()) markConsoleFailed();
    platform::installStopHandling();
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
