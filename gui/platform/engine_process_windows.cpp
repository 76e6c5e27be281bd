// EngineProcess on Windows: CreateProcessW with the engine's full path
// quoted first on the command line and each argument quoted for the C
// runtime's splitting (windowsArgument), without a console window
// (CREATE_NO_WINDOW: the engine gets a console that has none), in a process
// group of its own; standard output and standard error on the write end of
// one anonymous pipe, standard input the read end of another whose write end
// is closed before the engine starts, so it reads its end at once; these two
// handles and no other inherited (PROC_THREAD_ATTRIBUTE_HANDLE_LIST). A
// reader thread takes the pipe's bytes as they come, until the pipe ends
// with the engine, then reports how the process ended.
// Asked for, the progress channel and the report channel are one more
// anonymous pipe each: their write ends are inherited too (and named in
// TABWELD_PROGRESS_HANDLE and TABWELD_REPORT_HANDLE), each read end is read
// by a thread of its own, since an anonymous pipe cannot be waited on
// together with another; they end with the engine as well, and the end is
// reported only once those threads have taken everything (the report comes
// at the engine's very end).
// Asking the engine to end is a Ctrl+Break to its process group, sent from
// its own console: the engine removes its unfinished output then, as it
// does for a Ctrl+Break typed in a console. Ending it at once is
// TerminateProcess.
#include "engine_process.h"
#include "progress_wire.h"
#include "report_wire.h"

#include "unique_handle.h"
#include "wide_text.h"
#include "windows_argument.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <thread>

namespace tabweld::gui {

namespace {

// The variables that name the channels' handles to the engine.
constexpr const char* progressVariable = progress_wire::kWindowsVariable;
constexpr const char* reportVariable = report_wire::kWindowsVariable;

// The variable's name in an environment entry NAME=value; the entries of
// the current directory per drive (=C:=C:\dir) begin with their "=".
std::wstring_view entryName(std::wstring_view entry) {
    return entry.substr(0, entry.find(L'=', 1));
}

bool sameName(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// The environment block the engine gets: the dialog's own, with
// `overrides` set and the channels' variables dropped (a value the dialog
// itself inherited names no handle of the engine's); sorted by name without
// regard to case, as Windows keeps environment blocks.
std::wstring environmentWith(const std::vector<std::pair<std::string, std::string>>& overrides) {
    std::vector<std::wstring> entries;
    std::vector<std::wstring> names{wideText(progressVariable), wideText(reportVariable)};
    for (const auto& [name, value] : overrides) {
        names.push_back(wideText(name));
        entries.push_back(names.back() + L'=' + wideText(value));
    }
    if (wchar_t* block = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = block; *entry; entry += wcslen(entry) + 1) {
            const std::wstring_view text(entry);
            const bool overridden = std::any_of(names.begin(), names.end(), [&](const std::wstring& n) {
                return sameName(entryName(text), n);
            });
            if (!overridden) entries.emplace_back(text);
        }
        FreeEnvironmentStringsW(block);
    }
    std::sort(entries.begin(), entries.end(), [](const std::wstring& a, const std::wstring& b) {
        const std::wstring_view x = entryName(a);
        const std::wstring_view y = entryName(b);
        return CompareStringOrdinal(x.data(), static_cast<int>(x.size()), y.data(),
                                    static_cast<int>(y.size()), TRUE) == CSTR_LESS_THAN;
    });
    std::wstring environment;
    for (const std::wstring& entry : entries) {
        environment += entry;
        environment += L'\0';
    }
    return environment + L'\0';
}

// The program's full path in double quotes (a Windows path holds none),
// then each argument quoted for the C runtime.
std::wstring commandLine(const EngineLaunch& launch) {
    std::string line = '"' + launch.program + '"';
    for (const std::string& argument : launch.arguments) {
        line += ' ';
        line += windowsArgument(argument);
    }
    return wideText(line);
}

// The list of handles a new process inherits, and nothing else.
class InheritedHandles {
public:
    explicit InheritedHandles(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage_.resize(size);
        list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
        ready_ = InitializeProcThreadAttributeList(list_, 1, 0, &size) &&
                 UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                           handles_.size() * sizeof(HANDLE), nullptr, nullptr);
    }
    ~InheritedHandles() {
        if (list_) DeleteProcThreadAttributeList(list_);
    }
    InheritedHandles(const InheritedHandles&) = delete;
    InheritedHandles& operator=(const InheritedHandles&) = delete;

    LPPROC_THREAD_ATTRIBUTE_LIST list() const { return ready_ ? list_ : nullptr; }

private:
    std::vector<HANDLE> handles_;
    std::vector<char> storage_;
    LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
    bool ready_ = false;
};

// An anonymous pipe whose ends are inheritable but for the one the dialog
// keeps.
bool createPipe(UniqueHandle& read, UniqueHandle& write, bool keepRead) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE r = nullptr;
    HANDLE w = nullptr;
    if (!CreatePipe(&r, &w, &inheritable, 0)) return false;
    read.reset(r);
    write.reset(w);
    return SetHandleInformation(keepRead ? r : w, HANDLE_FLAG_INHERIT, 0) != 0;
}

}  // namespace

struct EngineProcess::Impl {
    UniqueHandle process;
    DWORD processId = 0;
    UniqueHandle outputRead;
    UniqueHandle progressRead;  // the progress channel's read end, when asked for
    UniqueHandle reportRead;    // the report channel's read end, when asked for
    std::thread reader;
    // Sending Ctrl+Break attaches this process to the engine's console for
    // a moment; one at a time.
    std::mutex consoleMutex;

    // Hands everything `pipe` delivers to `onBytes`. The pipe ends
    // (ERROR_BROKEN_PIPE) once the engine, which alone holds its write end,
    // has closed it or ended.
    static void readAll(HANDLE pipe, const OutputHandler& onBytes) {
        char buffer[65536];
        DWORD got = 0;
        while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr)) {
            if (got > 0 && onBytes) onBytes(std::string_view(buffer, got));
        }
    }

    void readUntilEnd(const OutputHandler& onOutput, const EndHandler& onEnd,
                      const ProgressHandler& onProgress, const ReportHandler& onReport) {
        std::thread progressReader;
        if (progressRead)
            progressReader = std::thread([this, &onProgress] { readAll(progressRead.get(), onProgress); });
        std::thread reportReader;
        if (reportRead)
            reportReader = std::thread([this, &onReport] { readAll(reportRead.get(), onReport); });
        readAll(outputRead.get(), onOutput);
        WaitForSingleObject(process.get(), INFINITE);
        if (progressReader.joinable()) progressReader.join();
        if (reportReader.joinable()) reportReader.join();
        DWORD code = 0;
        GetExitCodeProcess(process.get(), &code);
        ProcessEnd end;
        end.code = static_cast<int>(code);
        onEnd(end);
    }
};

EngineProcess::EngineProcess() : impl_(std::make_unique<Impl>()) {}

EngineProcess::~EngineProcess() {
    Impl& p = *impl_;
    if (p.reader.joinable()) {
        kill();
        p.reader.join();
    }
}

bool EngineProcess::start(const EngineLaunch& launch, OutputHandler onOutput, EndHandler onEnd,
                          ProgressHandler onProgress, ReportHandler onReport) {
    Impl& p = *impl_;
    if (p.process) return false;
    UniqueHandle outputRead;
    UniqueHandle outputWrite;
    UniqueHandle inputRead;
    UniqueHandle inputWrite;
    if (!createPipe(outputRead, outputWrite, true) || !createPipe(inputRead, inputWrite, false))
        return false;
    inputWrite.reset();  // nothing is ever written: the engine reads its end
    // The channels; one that cannot be made leaves the engine without it,
    // not without its run.
    UniqueHandle progressRead;
    UniqueHandle progressWrite;
    if (launch.progress && !createPipe(progressRead, progressWrite, true)) {
        progressRead.reset();
        progressWrite.reset();
    }
    UniqueHandle reportRead;
    UniqueHandle reportWrite;
    if (launch.report && !createPipe(reportRead, reportWrite, true)) {
        reportRead.reset();
        reportWrite.reset();
    }

    std::vector<HANDLE> handles{inputRead.get(), outputWrite.get()};
    std::vector<std::pair<std::string, std::string>> overrides = launch.environment;
    if (progressWrite) {
        handles.push_back(progressWrite.get());
        overrides.emplace_back(progressVariable,
                               std::to_string(reinterpret_cast<std::uintptr_t>(progressWrite.get())));
    }
    if (reportWrite) {
        handles.push_back(reportWrite.get());
        overrides.emplace_back(reportVariable,
                               std::to_string(reinterpret_cast<std::uintptr_t>(reportWrite.get())));
    }
    const InheritedHandles inherited(std::move(handles));
    if (!inherited.list()) return false;
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = inputRead.get();
    startup.StartupInfo.hStdOutput = outputWrite.get();
    startup.StartupInfo.hStdError = outputWrite.get();
    startup.lpAttributeList = inherited.list();

    const std::wstring program = wideText(launch.program);
    std::wstring line = commandLine(launch);
    std::wstring environment = environmentWith(overrides);
    PROCESS_INFORMATION created{};
    const DWORD flags = CREATE_NO_WINDOW | CREATE_NEW_PROCESS_GROUP | CREATE_UNICODE_ENVIRONMENT |
                        EXTENDED_STARTUPINFO_PRESENT;
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, flags,
                        environment.data(), nullptr, &startup.StartupInfo, &created))
        return false;
    CloseHandle(created.hThread);
    p.process.reset(created.hProcess);
    p.processId = created.dwProcessId;
    p.outputRead = std::move(outputRead);
    p.progressRead = std::move(progressRead);
    p.reportRead = std::move(reportRead);
    // The engine's copies are the only ones left: the pipes end with it.
    outputWrite.reset();
    progressWrite.reset();
    reportWrite.reset();
    inputRead.reset();
    p.reader = std::thread([&p, onOutput = std::move(onOutput), onEnd = std::move(onEnd),
                            onProgress = std::move(onProgress), onReport = std::move(onReport)] {
        p.readUntilEnd(onOutput, onEnd, onProgress, onReport);
    });
    return true;
}

// This program has no console of its own (it is a windowed program), so it
// may attach to the engine's for as long as it takes to send Ctrl+Break to
// the engine's process group, which holds the engine alone. A program that
// has a console (a test) cannot, and Wine does not send the event: the
// request then fails, and the engine is to be ended at once.
bool EngineProcess::askToEnd() {
    Impl& p = *impl_;
    if (!p.process || WaitForSingleObject(p.process.get(), 0) != WAIT_TIMEOUT) return true;
    const std::lock_guard<std::mutex> lock(p.consoleMutex);
    if (!AttachConsole(p.processId)) return false;
    const bool sent = GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, p.processId) != 0;
    FreeConsole();
    return sent;
}

void EngineProcess::kill() {
    Impl& p = *impl_;
    if (p.process) TerminateProcess(p.process.get(), 1);
}

bool EngineProcess::endWithin(int graceMs) {
    Impl& p = *impl_;
    if (!p.reader.joinable()) return false;
    bool killed = false;
    if (!askToEnd() || WaitForSingleObject(p.process.get(), static_cast<DWORD>(graceMs)) != WAIT_OBJECT_0) {
        kill();
        killed = true;
    }
    p.reader.join();
    return killed;
}

}  // namespace tabweld::gui
