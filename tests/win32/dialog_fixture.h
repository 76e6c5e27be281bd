// What the Win32 dialog's tests share: the main dialog created from its
// resource for each test, with scripted prompts, a folder store in memory
// and this test program's own path (so that the engine beside it runs); the
// program's own message delivery; small readers of window state; the Linux
// side's folders as Wine shows them; and the ways a test works the dialog's
// controls by their IDs as a user would.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "main_dialog.h"
#include "resource.h"
#include "memory_folder_store.h"
#include "scratch_folder.h"
#include "scripted_prompts.h"
#include "wide_text.h"
#include "win32_dialog_view.h"

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline void PrintTo(const RECT& r, std::ostream* out) {
    *out << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

namespace tabweld::gui::win32::testing {

inline std::wstring windowText(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

inline std::wstring className(HWND window) {
    wchar_t name[256];
    return std::wstring(name, static_cast<size_t>(GetClassNameW(window, name, 256)));
}

inline bool sameClass(HWND window, const wchar_t* name) {
    return lstrcmpiW(className(window).c_str(), name) == 0;
}

// A control's rectangle in its dialog's client coordinates.
inline RECT rectIn(HWND control, HWND dialog) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

inline SIZE windowSize(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return {r.right - r.left, r.bottom - r.top};
}

inline SIZE clientSize(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    return {r.right, r.bottom};
}

// Where a template's position and size in dialog units land in pixels:
// each of the four converted on its own, as the dialog manager does.
inline RECT dialogUnits(HWND dialog, int x, int y, int width, int height) {
    RECT r{x, y, width, height};
    MapDialogRect(dialog, &r);
    return {r.left, r.top, r.left + r.right, r.top + r.bottom};
}

// A keyboard message to `target`, handled as the program's message loop
// handles it once taken from the queue.
inline void deliverKey(HWND dialog, HWND target, UINT message, WPARAM key) {
    MSG m{};
    m.hwnd = target;
    m.message = message;
    m.wParam = key;
    m.lParam = 1;
    deliverMessage(dialog, m);
}

// Every message waiting in the thread's queue, handled as the program's
// message loop handles it.
inline void deliverQueued(HWND dialog) {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) deliverMessage(dialog, m);
}

// Handles the thread's messages as the program's message loop does until
// `done` holds or `limit` has passed; whether `done` held. Only a bound for
// what may never come: nothing depends on how soon it comes.
inline bool deliverUntil(HWND dialog, const std::function<bool()>& done,
                         std::chrono::milliseconds limit = std::chrono::minutes(2)) {
    const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(limit.count());
    for (;;) {
        deliverQueued(dialog);
        if (done()) return true;
        if (GetTickCount64() >= until) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
}

// A folder of the Linux side, named by an environment variable, as Wine
// shows it (drive Z: is the root); empty when the variable is not set.
inline std::wstring linuxFolder(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return {};
    std::wstring folder = L"Z:" + wideText(value);
    for (wchar_t& c : folder) {
        if (c == L'/') c = L'\\';
    }
    return folder;
}

// A way a user closes a dialog, as a message to the dialog's window.
struct CloseRoute {
    const char* name;
    std::function<void(HWND dialog)> close;
};

class MainDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        reopen();
    }

    void TearDown() override {
        dialog_.reset();
        deliverQueued(nullptr);
    }

    // A new main dialog in place of the test's present one. It runs the
    // engine beside `programPath` (UTF-8; empty: this test program).
    void reopen(const std::string& programPath = std::string()) {
        dialog_.reset();
        closed_ = 0;
        const std::string program =
            programPath.empty() ? utf8Text(besideThisProgram(L"tabweld_win32_tests.exe")) : programPath;
        dialog_ = std::make_unique<MainDialog>(GetModuleHandleW(nullptr),
                                               MainDialogServices{prompts_, folders_, program}, [this] { ++closed_; });
        ASSERT_NE(dialog_->window(), nullptr) << "the main dialog was not created";
        deliverQueued(dialog());
    }

    HWND dialog() const { return dialog_->window(); }
    HWND control(int id) const { return GetDlgItem(dialog(), id); }
    DialogController& controller() const { return dialog_->view()->controller(); }

    // --- Working the controls as a user would ---------------------------

    // Types `text` into an edit: the edit tells the dialog of the change.
    void type(int id, const std::wstring& text) {
        SetWindowTextW(control(id), text.c_str());
        deliverQueued(dialog());
    }
    void click(int id) {
        SendMessageW(control(id), BM_CLICK, 0, 0);
        deliverQueued(dialog());
    }
    // Makes exactly `rows` the selected rows of a list view.
    void select(int list, const std::vector<int>& rows) {
        setRowState(list, -1, 0, LVIS_SELECTED);
        for (int row : rows) setRowState(list, row, LVIS_SELECTED, LVIS_SELECTED);
    }
    void setRowState(int list, int row, UINT state, UINT mask) {
        LVITEMW item{};
        item.state = state;
        item.stateMask = mask;
        SendMessageW(control(list), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
    UINT rowState(int list, int row, UINT mask) const {
        return static_cast<UINT>(SendMessageW(control(list), LVM_GETITEMSTATE, static_cast<WPARAM>(row), mask));
    }

    // The sample join: key base column 1 with master column 2; output items
    // B1, B2, M3, M4, B3.
    void chooseSampleJoin() {
        select(IDC_BASE_COLUMNS, {0});
        select(IDC_MASTER_COLUMNS, {1});
        click(IDC_KEY_SET);
        select(IDC_BASE_COLUMNS, {0, 1});
        click(IDC_BASE_TO_OUTPUT);
        select(IDC_MASTER_COLUMNS, {2, 3});
        click(IDC_MASTER_TO_OUTPUT);
        select(IDC_BASE_COLUMNS, {2});
        click(IDC_BASE_TO_OUTPUT);
    }

    // --- What the controls show ----------------------------------------

    std::wstring text(int id) const { return windowText(control(id)); }
    int rowCount(int list) const { return static_cast<int>(SendMessageW(control(list), LVM_GETITEMCOUNT, 0, 0)); }
    // The text of a row's column, as the list view gives it.
    std::wstring cell(int list, int row, int column) const {
        std::wstring buffer(70000, L'\0');
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(buffer.size());
        const auto length = SendMessageW(control(list), LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                         reinterpret_cast<LPARAM>(&item));
        return buffer.substr(0, static_cast<std::size_t>(length));
    }
    // A row's three columns.
    std::vector<std::wstring> row(int list, int index) const {
        return {cell(list, index, 0), cell(list, index, 1), cell(list, index, 2)};
    }
    std::vector<int> selectedRows(int list) const {
        std::vector<int> rows;
        for (int r = -1; (r = static_cast<int>(SendMessageW(control(list), LVM_GETNEXTITEM, static_cast<WPARAM>(r),
                                                            LVNI_SELECTED))) >= 0;)
            rows.push_back(r);
        return rows;
    }

    ScriptedPrompts prompts_;
    tabweld::gui::test::MemoryFolderStore folders_;
    std::unique_ptr<MainDialog> dialog_;
    int closed_ = 0;  // how often the dialog reported being closed
};

}  // namespace tabweld::gui::win32::testing
