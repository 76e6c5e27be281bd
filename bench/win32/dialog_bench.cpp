// Benchmark of TABWELDGUI.exe's main dialog on wide files: loading a header,
// select all, adding every column to the output items (up to the 999
// limit), select none, and a key set on the last column, at 10,000, 30,000
// and 63,998 columns (the widest header a file can hold). Runs the real
// dialog with silent prompts and prints the median of several runs of each
// operation, in milliseconds. Built on demand and run by hand, under Wine
// or on Windows:
//   cmake --build build-windows --target tabweldgui_win32_bench
//   wine build-windows/bench/win32/tabweldgui_win32_bench.exe
#include <windows.h>
#include <commctrl.h>

#include "dialog_prompts.h"
#include "main_dialog.h"
#include "remembered_folder.h"
#include "resource.h"
#include "win32_dialog_view.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace tabweld::gui;
using namespace tabweld::gui::win32;

// Stands in for the user's answers so that no operation stops at a modal window: a Yes/No question
// gets Yes, other buttons get Ok, engine output is dropped and the file chooser returns no file.
class SilentPrompts final : public DialogPrompts {
public:
    MessageAnswer messageBox(HWND, const std::wstring&, const std::wstring&, MessageIcon,
                             MessageButtons buttons) override {
        return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    }
    void showEngineOutput(HWND, const std::wstring&, const std::wstring&) override {}
    std::optional<std::wstring> chooseOpenFile(HWND, const std::wstring&, const std::wstring&) override {
        return std::nullopt;
    }
};

// Loads an empty folder and discards saves, so a run neither depends on a remembered folder nor
// changes it.
class NoFolders final : public FolderStore {
public:
    std::string load() const override { return {}; }
    void save(const std::string&) override {}
};

// Handles messages until the queue is empty, without waiting for new ones. Messages posted while
// it runs are handled too, so a timing that ends with this call includes the deferred work.
void deliverQueued(HWND dialog) {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) deliverMessage(dialog, m);
}

// Wall time from the performance counter: the tick difference times 1000, divided by ticks per
// second. At 10,000,000 ticks per second, 25,000 ticks give 2.5 ms.
double milliseconds(const std::function<void()>& operation) {
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    operation();
    QueryPerformanceCounter(&end);
    return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    // Both are declared before the dialog, so they are destroyed after it.
    SilentPrompts prompts;
    NoFolders folders;
    MainDialog dialog(GetModuleHandleW(nullptr), {prompts, folders, ""}, [] {});
    HWND window = dialog.window();
    if (!window) return 1;
    const auto control = [&](int id) { return GetDlgItem(window, id); };
    // SendMessageW returns only after the button has processed the click; draining the queue then
    // brings posted follow-up work into the measured time.
    const auto click = [&](int id) {
        SendMessageW(control(id), BM_CLICK, 0, 0);
        deliverQueued(window);
    };
    // Leaves exactly one row selected: item index -1 clears the selected state of all rows, then
    // the given zero-based row gets it. The state mask leaves focus and other state bits alone.
    const auto setRow = [&](int list, int row) {
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED;
        item.state = 0;
        SendMessageW(control(list), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
        item.state = LVIS_SELECTED;
        SendMessageW(control(list), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    };

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / L"tabweld-win32-bench";
    std::filesystem::create_directories(folder);
    const std::wstring master = (folder / L"master.csv").wstring();
    // Binary mode keeps the CR LF as written; text mode on Windows would expand the LF and give CR
    // CR LF. The temporary stream closes the file at the end of the statement, before the dialog
    // gets the path.
    std::ofstream(std::filesystem::path(master), std::ios::binary) << "id,code\r\n";
    SetWindowTextW(control(IDC_MASTER_PATH), master.c_str());

    std::printf("%-9s %9s %11s %12s %11s %9s\n", "columns", "load", "select all", "add output", "select none",
                "key set");
    constexpr int runs = 5;
    for (const int columns : {10000, 30000, 63998}) {
        const std::wstring base = (folder / (L"base" + std::to_wstring(columns) + L".csv")).wstring();
        // N columns take N - 1 commas, all fields empty. For 63,998 columns that is 63,997 commas
        // plus CR LF, 63,999 bytes, exactly kMaxRecordBytes.
        std::ofstream(std::filesystem::path(base), std::ios::binary)
            << std::string(static_cast<size_t>(columns - 1), ',') << "\r\n";
        std::vector<std::vector<double>> times(5);
        for (int run = 0; run < runs; ++run) {
            // Emptied outside the timing, so that the timed assignment below changes the text in
            // every run.
            SetWindowTextW(control(IDC_BASE_PATH), L"");
            times[0].push_back(milliseconds([&] {
                SetWindowTextW(control(IDC_BASE_PATH), base.c_str());
                deliverQueued(window);
            }));
            times[1].push_back(milliseconds([&] { click(IDC_BASE_SELECT_ALL); }));
            // Depends on the selection made by the step before, so these steps must keep their
            // order.
            times[2].push_back(milliseconds([&] { click(IDC_BASE_TO_OUTPUT); }));
            times[3].push_back(milliseconds([&] { click(IDC_BASE_SELECT_NONE); }));
            setRow(IDC_BASE_COLUMNS, columns - 1);
            setRow(IDC_MASTER_COLUMNS, 0);
            times[4].push_back(milliseconds([&] { click(IDC_KEY_SET); }));
            // Untimed cleanup, so that output items do not pile up towards the limit from run to
            // run.
            click(IDC_OUTPUT_SELECT_ALL);
            click(IDC_OUTPUT_DELETE);
        }
        // Sorting puts the median of the five runs at index runs / 2, which is 2.
        for (auto& t : times) std::sort(t.begin(), t.end());
        std::printf("%-9d %9.1f %11.1f %12.1f %11.1f %9.1f\n", columns, times[0][runs / 2], times[1][runs / 2],
                    times[2][runs / 2], times[3][runs / 2], times[4][runs / 2]);
    }
    // With an error code, remove_all reports a failed removal there instead of throwing, so
    // leftover files do not fail the benchmark.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
