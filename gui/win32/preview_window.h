// PreviewWindow: the Win32 side of the dialog's preview, its PreviewView: a
// modeless window of its own (template IDD_PREVIEW) beside the main dialog
// with the state line, the hint, the "中止"/"更新" button and the table (a
// list view in report view); the preview's engine, whose output, progress
// and end come on the process's reader thread and are handed to the
// DialogPreview on the dialog's thread through messages posted to this
// window; and the preview's timer. The window is created hidden with the
// main dialog and lives as long as it.
#pragma once

#include "engine_process.h"
#include "preview_view.h"

#include <windows.h>

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace tabweld::gui {
class DialogPreview;
}

namespace tabweld::gui::win32 {

class PreviewWindow final : public PreviewView {
public:
    PreviewWindow(HWND owner, DialogPreview& preview);
    ~PreviewWindow() override;
    PreviewWindow(const PreviewWindow&) = delete;
    PreviewWindow& operator=(const PreviewWindow&) = delete;

    HWND window() const { return window_; }

    // PreviewView
    void openPreview() override;
    void showPreview(const PreviewShown& shown) override;
    bool startPreviewEngine(int job, const EngineLaunch& launch) override;
    void endPreviewEngine() override;
    void startPreviewTimer(int milliseconds) override;

private:
    // One report of the engine's reader thread.
    struct Report {
        int job;
        std::string bytes;  // output, or progress-channel bytes with `progress`
        bool progress = false;
        std::optional<ProcessEnd> end;
    };

    static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void place() const;
    void takeReports();

    HWND owner_;
    DialogPreview& preview_;
    HWND window_ = nullptr;
    bool placed_ = false;
    bool running_ = false;  // the button stops a preview rather than redoing it
    std::mutex mutex_;
    std::deque<Report> reports_;
    // Declared last: it goes first, so its reader thread has ended before
    // what the thread uses goes.
    std::unique_ptr<EngineProcess> process_;
};

}  // namespace tabweld::gui::win32
