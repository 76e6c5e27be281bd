// What the Win32 dialog's tests share: the main dialog created from its
// resource for each test, the program's own message delivery, and small
// readers of window state.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "main_dialog.h"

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

    // A new main dialog in place of the test's present one.
    void reopen() {
        dialog_.reset();
        closed_ = 0;
        dialog_ = std::make_unique<MainDialog>(GetModuleHandleW(nullptr), [this] { ++closed_; });
        ASSERT_NE(dialog_->window(), nullptr) << "the main dialog was not created";
        deliverQueued(dialog());
    }

    HWND dialog() const { return dialog_->window(); }
    HWND control(int id) const { return GetDlgItem(dialog(), id); }

    std::unique_ptr<MainDialog> dialog_;
    int closed_ = 0;  // how often the dialog reported being closed
};

}  // namespace tabweld::gui::win32::testing
