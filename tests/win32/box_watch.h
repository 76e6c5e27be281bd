// BoxWatch: watches the test's thread for a dialog box (class #32770: a
// dialog, a message box) owned by a given window being activated, and hands
// it to the test, which reads it and then posts it what closes it, as its
// user would. Should that not close it, a generous watchdog ends it
// instead, and the test learns that it stayed open.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace tabweld::gui::win32::testing {

class BoxWatch {
public:
    BoxWatch(HWND owner, std::function<void(HWND box)> opened) : owner_(owner), opened_(std::move(opened)) {
        current_ = this;
        hook_ = SetWindowsHookExW(WH_CBT, activated, nullptr, GetCurrentThreadId());
    }
    ~BoxWatch() {
        UnhookWindowsHookEx(hook_);
        if (timer_) KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    BoxWatch(const BoxWatch&) = delete;
    BoxWatch& operator=(const BoxWatch&) = delete;

    int opened = 0;  // boxes seen
    bool endedByWatchdog = false;

private:
    static LRESULT CALLBACK activated(int code, WPARAM wParam, LPARAM lParam) {
        BoxWatch* self = current_;
        const auto window = reinterpret_cast<HWND>(wParam);
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (code == HCBT_ACTIVATE && self && window != self->box_ && lstrcmpW(name, L"#32770") == 0 &&
            GetWindow(window, GW_OWNER) == self->owner_) {
            self->box_ = window;
            ++self->opened;
            self->timer_ = SetTimer(nullptr, 0, 60000, watchdog);
            self->opened_(window);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static void CALLBACK watchdog(HWND, UINT, UINT_PTR, DWORD) {
        if (!current_ || !IsWindow(current_->box_)) return;
        current_->endedByWatchdog = true;
        EndDialog(current_->box_, 0);
    }

    static inline BoxWatch* current_ = nullptr;
    HWND owner_;
    std::function<void(HWND)> opened_;
    HHOOK hook_ = nullptr;
    HWND box_ = nullptr;
    UINT_PTR timer_ = 0;
};

}  // namespace tabweld::gui::win32::testing
