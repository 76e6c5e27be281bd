// The operating system calls of the engine on Windows (built with
// MinGW-w64). Files are C runtime descriptors over Win32 handles, always in
// binary mode; paths arrive in UTF-8 and are opened by their wide names.
#include "platform.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>

#include <string>

#include "line_drawing.h"
#include "progress_wire.h"
#include "report_wire.h"

namespace tabweld::platform {
namespace {

// UTF-8 to UTF-16; empty for an empty or malformed path (which then fails
// to open).
std::wstring widePath(const char* path) {
    const int chars = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
    if (chars <= 0) return std::wstring();
    std::wstring out(static_cast<size_t>(chars), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, out.data(), chars);
    out.pop_back();  // the terminating NUL
    return out;
}

bool identityOfHandle(HANDLE handle, FileIdentity* identity) {
    *identity = FileIdentity();
    if (GetFileType(handle) != FILE_TYPE_DISK) return true;  // a device, pipe or console
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info)) return false;
    identity->volume = info.dwVolumeSerialNumber;
    identity->index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    identity->regular = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    if (identity->regular) {
        identity->size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    }
    return true;
}

// Reads and writes go in pieces the C runtime's int counts can hold.
constexpr size_t kMaxPiece = size_t{1} << 30;

// The output file, while a stop request is to clean it up: its descriptor
// and handle, and whether this run created it. A stop request comes on a
// thread of its own: it takes the lock exclusively, so it waits for a write
// to the output under way (writes take it shared) and no write follows it.
SRWLOCK outputLock = SRWLOCK_INIT;
int outputFd = -1;
HANDLE outputHandle = INVALID_HANDLE_VALUE;
bool outputCreated = false;

// Held shared around the writes and cuts of the output file.
class OutputAccess {
public:
    explicit OutputAccess(int fd) : held_(fd == outputFd && fd >= 0) {
        if (held_) AcquireSRWLockShared(&outputLock);
    }
    ~OutputAccess() {
        if (held_) ReleaseSRWLockShared(&outputLock);
    }
    OutputAccess(const OutputAccess&) = delete;
    OutputAccess& operator=(const OutputAccess&) = delete;

private:
    bool held_;
};

}  // namespace

// ---- Files ----

int openInput(const char* path) {
    const std::wstring wide = widePath(path);
    if (wide.empty()) return -1;
    // A directory cannot be opened this way: it fails like a missing file.
    const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return -1;
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) CloseHandle(handle);
    return fd;
}

bool identityOf(int fd, FileIdentity* identity) {
    const intptr_t handle = _get_osfhandle(fd);
    if (handle == -1 || handle == -2) return false;
    return identityOfHandle(reinterpret_cast<HANDLE>(handle), identity);
}

bool identityOfPath(const char* path, FileIdentity* identity) {
    const std::wstring wide = widePath(path);
    if (wide.empty()) return false;
    // No access asked: only the file's identity is read. Symbolic links are
    // followed, so a link to an input names that input.
    const HANDLE handle = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool known = identityOfHandle(handle, identity);
    CloseHandle(handle);
    return known;
}

long readSome(int fd, void* buffer, size_t size) {
    const int n = _read(fd, buffer, static_cast<unsigned>(size < kMaxPiece ? size : kMaxPiece));
    return n < 0 ? -1 : n;
}

long writeSome(int fd, const void* bytes, size_t size) {
    const OutputAccess access(fd);
    const int n = _write(fd, bytes, static_cast<unsigned>(size < kMaxPiece ? size : kMaxPiece));
    return n < 0 ? -1 : n;
}

bool truncateFile(int fd, uint64_t size) {
    const OutputAccess access(fd);
    return _chsize_s(fd, static_cast<long long>(size)) == 0;
}

bool closeFile(int fd) { return _close(fd) == 0; }

int duplicateFile(int fd) { return _dup(fd); }

// ---- Memory ----

void* allocateZeroed(size_t bytes) {
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void releaseZeroed(void* memory, size_t) { VirtualFree(memory, 0, MEM_RELEASE); }

// Not done on Windows: pages come as they are first touched.
void prefault(void*, size_t) {}

// ---- Console and time ----

bool holdStandardStreams() {
    bool outputOpen = true;
    for (int fd = 0; fd <= 2; ++fd) {
        const intptr_t handle = _get_osfhandle(fd);
        if (handle == -1 || handle == -2) {
            if (fd == 1) outputOpen = false;
            const int held = _open("NUL", _O_RDWR | _O_BINARY);
            if (held >= 0 && held != fd) {
                _dup2(held, fd);
                _close(held);
            }
        }
        // No CR LF translation: the console's LF stays LF.
        _setmode(fd, _O_BINARY);
    }
    return outputOpen;
}

long writeConsole(const void* bytes, size_t size) { return writeSome(1, bytes, size); }

bool consoleIsUtf8() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) && GetConsoleOutputCP() == CP_UTF8;
}

std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    return local;
}

// ---- Progress ----

const char* progressChannelVariable() { return progress_wire::kWindowsVariable; }
const char* reportChannelVariable() { return report_wire::kWindowsVariable; }

intptr_t adoptChannel(uint64_t value) {
    // Handle values are multiples of four that fit in 32 bits, also in a
    // 64-bit process (which is what lets a parent pass one as a number).
    if (value == 0 || value > UINT32_MAX) return -1;
    const HANDLE handle = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(value));
    DWORD flags = 0;
    if (!GetHandleInformation(handle, &flags)) return -1;
    for (DWORD standard : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
        if (handle == GetStdHandle(standard)) return -1;
    }
    const DWORD type = GetFileType(handle);
    if (type != FILE_TYPE_PIPE && type != FILE_TYPE_DISK && type != FILE_TYPE_CHAR) return -1;
    SetHandleInformation(handle, HANDLE_FLAG_INHERIT, 0);
    return static_cast<intptr_t>(value);
}

ProgressWrite writeProgress(intptr_t channel, std::string_view line) {
    // An anonymous pipe has no write that gives up when it is full: this
    // waits until the reader takes bytes (or goes away, which fails it).
    DWORD written = 0;
    const BOOL ok = WriteFile(reinterpret_cast<HANDLE>(channel), line.data(), static_cast<DWORD>(line.size()),
                              &written, nullptr);
    return ok && written == line.size() ? ProgressWrite::kWritten : ProgressWrite::kBroken;
}

bool writeWhole(intptr_t channel, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 20));
        if (!WriteFile(reinterpret_cast<HANDLE>(channel), bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

namespace {

// True when two handles name the same kernel object (the same pipe end, the
// same console): CompareObjectHandles, which Windows has since Windows 10;
// before it, only equal handle values are known to be the same.
bool sameObject(HANDLE a, HANDLE b) {
    if (a == b) return true;
    using Compare = BOOL(WINAPI*)(HANDLE, HANDLE);
    static const Compare compare = [] {
        const HMODULE kernelBase = GetModuleHandleW(L"kernelbase.dll");
        const FARPROC found = kernelBase ? GetProcAddress(kernelBase, "CompareObjectHandles") : nullptr;
        // Through the type that matches every function type, without a warning.
        return reinterpret_cast<Compare>(reinterpret_cast<void (*)()>(found));
    }();
    return compare != nullptr && compare(a, b) != FALSE;
}

}  // namespace

bool channelIsOneOf(intptr_t channel, std::initializer_list<int> fds) {
    const HANDLE handle = reinterpret_cast<HANDLE>(channel);
    const bool disk = GetFileType(handle) == FILE_TYPE_DISK;
    FileIdentity channelIdentity;
    if (disk && !identityOfHandle(handle, &channelIdentity)) return false;
    for (int fd : fds) {
        const HANDLE other = fd >= 0 ? reinterpret_cast<HANDLE>(_get_osfhandle(fd)) : INVALID_HANDLE_VALUE;
        if (other == INVALID_HANDLE_VALUE) continue;
        if (sameObject(handle, other)) return true;
        // The same file opened twice: two objects, one volume and file index.
        FileIdentity identity;
        if (disk && GetFileType(other) == FILE_TYPE_DISK && identityOfHandle(other, &identity) &&
            identity.volume == channelIdentity.volume && identity.index == channelIdentity.index) {
            return true;
        }
    }
    return false;
}

bool progressLineWanted() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) &&
           GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode);
}

long writeStandardError(const void* bytes, size_t size) { return writeSome(2, bytes, size); }

size_t terminalColumns() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info) || info.dwSize.X <= 0) return 0;
    // The buffer's width: where the console wraps a line.
    return static_cast<size_t>(info.dwSize.X);
}

namespace {

// In the stop handler: once a drawing under way has ended, blanks the line.
void blankDrawnLine() {
    const size_t columns = stopLineDrawing([] { Sleep(1); });
    if (columns == 0) return;
    std::string bytes = "\r";
    bytes.append(columns, ' ');
    bytes += '\r';
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace

// ---- Stop requests ----

namespace {

BOOL WINAPI onStop(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            break;
        default:
            return FALSE;
    }
    blankDrawnLine();
    AcquireSRWLockExclusive(&outputLock);
    if (outputHandle != INVALID_HANDLE_VALUE) {
        // Through the run's own handle: the file is cut back to empty (as the
        // run had emptied it), whatever its name now names, and only a file
        // this run created is removed, when the handle closes at the exit.
        FILE_END_OF_FILE_INFO empty{};
        SetFileInformationByHandle(outputHandle, FileEndOfFileInfo, &empty, sizeof empty);
        if (outputCreated) {
            FILE_DISPOSITION_INFO dispose{TRUE};
            SetFileInformationByHandle(outputHandle, FileDispositionInfo, &dispose, sizeof dispose);
        }
    }
    // As the default handler ends a process on Ctrl+C; the lock is never
    // released, so no other thread goes on writing.
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace

// Stop requests come on a thread of their own on Windows: nothing to hold.
StopRequestsHeldBack::StopRequestsHeldBack() : saved_{} {}
StopRequestsHeldBack::~StopRequestsHeldBack() = default;

void installStopHandling() {
    // A console whose Ctrl+C was disabled for this process (as by
    // start /b) keeps it disabled: the handler still sees Ctrl+Break.
    SetConsoleCtrlHandler(onStop, TRUE);
}

int createOutput(const char* path, bool* emptyLater) {
    *emptyLater = false;  // CREATE_ALWAYS empties an existing file
    const std::wstring wide = widePath(path);
    if (wide.empty()) return -1;
    AcquireSRWLockExclusive(&outputLock);
    // Others may read the file while the run writes it, but not write,
    // rename or delete it: the open of a second run on the same file fails
    // with a sharing violation, checked before CREATE_ALWAYS empties
    // anything. (The null device NUL takes any number of writers.) DELETE
    // access lets a stop request remove a file this run created through
    // this handle; the share mode binds other opens only.
    constexpr DWORD othersMayRead = FILE_SHARE_READ;
    HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE | DELETE, othersMayRead, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    bool created = handle != INVALID_HANDLE_VALUE && GetLastError() != ERROR_ALREADY_EXISTS;
    if (handle == INVALID_HANDLE_VALUE) {
        // Devices (NUL, CON) give no DELETE access, nor does a file another
        // process holds open without delete sharing (a reader): it existed
        // before, and a stop request only empties it. Another run's file
        // fails here as well, since that run shares no writing.
        handle = CreateFileW(wide.c_str(), GENERIC_WRITE, othersMayRead, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        created = false;
    }
    int fd = -1;
    if (handle != INVALID_HANDLE_VALUE) {
        fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
        if (fd < 0) {
            CloseHandle(handle);
        } else if (GetFileType(handle) == FILE_TYPE_DISK) {
            outputFd = fd;
            outputHandle = handle;
            outputCreated = created;
        }
    }
    ReleaseSRWLockExclusive(&outputLock);
    return fd;
}

void keepOutput() {
    AcquireSRWLockExclusive(&outputLock);
    outputHandle = INVALID_HANDLE_VALUE;
    outputFd = -1;
    ReleaseSRWLockExclusive(&outputLock);
}

}  // namespace tabweld::platform
