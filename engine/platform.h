// The few calls the engine makes to the operating system, behind one header:
// platform_posix.cpp implements them for Linux (and other POSIX systems),
// platform_windows.cpp for Windows. Everything else in the engine is the
// same code on both.
//
// Files are C runtime file descriptors on both systems (on Windows opened in
// binary mode: no CR LF translation anywhere). Paths are the command line's
// bytes on POSIX and UTF-8 on Windows, where the command line is taken as
// UTF-16 and files are opened by their wide names, so that any Unicode name
// works.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <string_view>

namespace tabweld::platform {

// ---- Files ----

// Opens an input for reading. A directory counts as a failed open. Returns
// the descriptor, or -1.
int openInput(const char* path);

// What identifies a file whatever the path that names it: device (volume
// serial number) and inode (file index).
struct FileIdentity {
    uint64_t volume = 0;
    uint64_t index = 0;
    bool regular = false;  // a regular file, not a device, FIFO or directory
    // A pipe, FIFO or socket whose device and inode identify it (POSIX;
    // Windows gives pipes no such identity, and this stays false there).
    bool stream = false;
    uint64_t size = 0;  // of a regular file
};
bool identityOf(int fd, FileIdentity* identity);
// False when nothing of that path can be looked at (it does not exist).
bool identityOfPath(const char* path, FileIdentity* identity);

// Reads up to size bytes: the count, 0 at the end of the input, -1 after a
// failure. An interrupted read is retried.
long readSome(int fd, void* buffer, size_t size);
// Writes up to size bytes: the count written, or -1 after a failure.
long writeSome(int fd, const void* bytes, size_t size);
// Cuts a regular file to size bytes; false when it cannot be done.
bool truncateFile(int fd, uint64_t size);
// False when closing reports a failure (a delayed write error).
bool closeFile(int fd);
// A second descriptor of the same open file, or -1.
int duplicateFile(int fd);

// ---- Memory ----

// Zero-filled memory of at least `bytes`, in whole pages of its own mapping
// (huge pages where the system gives them); null when none can be had.
void* allocateZeroed(size_t bytes);
void releaseZeroed(void* memory, size_t bytes);
// Backs the whole pages within these bytes with memory now, in one call,
// instead of one page fault per page as they are first written: for buffers
// about to be filled whole. A hint that may do nothing.
void prefault(void* memory, size_t bytes);
// The size mappings are rounded up to.
constexpr size_t kMappingGranule = size_t{2} << 20;

// ---- Console and time ----

// Standard input, output and error closed at start are held on the null
// device, so that no file the run opens gets their place. Returns false
// when standard output was closed.
bool holdStandardStreams();
// Writes to standard output: the count written, or -1 after a failure.
long writeConsole(const void* bytes, size_t size);
// True when standard output is a terminal (console) whose character set is
// UTF-8: on POSIX systems as the locale variables name it (locale_name.h),
// on Windows the console's output code page 65001.
bool consoleIsUtf8();
// The local time now.
std::tm localNow();

// ---- Progress ----

// The environment variable that names the progress channel: on POSIX
// systems TABWELD_PROGRESS_FD (a file descriptor), on Windows
// TABWELD_PROGRESS_HANDLE (a handle value): progress_wire.h.
const char* progressChannelVariable();
// The variable that names the report channel: TABWELD_REPORT_FD or
// TABWELD_REPORT_HANDLE (report_wire.h).
const char* reportChannelVariable();
// Takes on the descriptor or handle a channel's variable names, once it is
// open for writing and not one of the three standard streams (whose text
// the channel must not change); it is kept from
// being inherited further. Returns it, or -1. Called before the run opens
// any file, so that no file of the run's can take its number.
intptr_t adoptChannel(uint64_t value);
enum class ProgressWrite { kWritten, kWouldBlock, kBroken };
// Writes one line whole. Never waits for a reader on POSIX (a full pipe
// answers kWouldBlock); on Windows a pipe's write waits while it is full,
// which only the thread that writes the lines ever does. A closed or failed
// channel, a reader gone or a line written in part answers kBroken.
ProgressWrite writeProgress(intptr_t channel, std::string_view line);
// Writes all the bytes, waiting while a pipe is full (the report, written
// once at the run's end, is not to lose a line). False when the channel
// is closed or failed, or its reader has gone.
bool writeWhole(intptr_t channel, std::string_view bytes);
// True when the channel is the same open file as one of these descriptors:
// the same file (device and inode; volume serial number and file index) or
// the same pipe, FIFO, socket or device (POSIX: its inode; Windows: the same
// pipe or console object, where the system can compare handles' objects).
bool channelIsOneOf(intptr_t channel, std::initializer_list<int> fds);

// True when standard output and standard error are both terminals
// (consoles): only then is a progress line drawn, so that nothing is drawn
// into a file or pipe, nor between lines that pass through another program.
bool progressLineWanted();
// Writes to standard error: the count written, or -1 after a failure.
long writeStandardError(const void* bytes, size_t size);
// The columns of the terminal (console) standard error goes to, or 0 when
// they are not known.
size_t terminalColumns();

// A drawing of the progress line, on the one thread that draws it: a stop
// request waits for a drawing under way before it blanks the line, and no
// drawing starts after a stop request. allowed() is false when a stop request
// has come: nothing is to be drawn then.
class LineDrawing {
public:
    LineDrawing();
    ~LineDrawing();
    LineDrawing(const LineDrawing&) = delete;
    LineDrawing& operator=(const LineDrawing&) = delete;
    bool allowed() const { return allowed_; }

private:
    bool allowed_;
};
// The columns of the progress line on the terminal now (0: none drawn):
// what a stop request blanks on standard error, carriage return, as many
// blanks and carriage return, before the process ends.
void setDrawnLineColumns(size_t columns);

// ---- Stop requests ----

// Installs what happens when the run is stopped from outside (SIGINT,
// SIGTERM, SIGHUP, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF;
// Ctrl+C, Ctrl+Break, closing the console on Windows): the unfinished output
// file registered below is cut back to empty through the run's own handle,
// and removed when this run created it and its name still names it; nothing
// more is printed, and the process ends as the stop request would have
// ended it. A progress line on the terminal is blanked first
// (setDrawnLineColumns). A stop signal ignored at start stays ignored. A
// write beyond the file size limit (SIGXFSZ) or into a pipe whose reader
// has gone (SIGPIPE) fails like any other write.
void installStopHandling();
// Holds stop requests back on the calling thread while it lives. Every thread
// the engine starts is started under one, and so keeps them held back for
// good: a stop request is then handled on the main thread, the one that
// writes the output, between two of its writes. (Nothing on Windows, where
// a stop request comes on a thread of its own and waits for the write under
// way instead.)
class StopRequestsHeldBack {
public:
    StopRequestsHeldBack();
    ~StopRequestsHeldBack();
    StopRequestsHeldBack(const StopRequestsHeldBack&) = delete;
    StopRequestsHeldBack& operator=(const StopRequestsHeldBack&) = delete;

private:
    alignas(8) unsigned char saved_[128];  // the thread's signal mask before
};
// Creates or opens the output file for writing and registers it for the
// clean-up of a stop request when it is a regular file: a stop can never
// leave a file this run created. Stop requests are held back only while a
// new file is made; opening an existing FIFO, which waits for its reader,
// can be stopped.
// A regular file is held against other runs from before it is emptied or
// registered until the run closes it: on POSIX systems by an exclusive
// flock (taken only where the file system supports locks), on Windows by a
// share mode that lets others read it only. A file another run (or another holder of such a
// lock) has is not opened: -1, and nothing about it has changed.
// Returns the descriptor, or -1. An existing file with bytes in it is either
// emptied here or, where *emptyLater is set, left for the caller to empty
// (truncateFile to 0) before its first write: emptying a large file takes
// the file system a while, which the caller can spend on other work.
int createOutput(const char* path, bool* emptyLater);
// The output is finished (complete, or kept after a failure the run
// reports): a stop request no longer removes it.
void keepOutput();

}  // namespace tabweld::platform
