// PreviewPane: the Win32 side of the dialog's preview, its PreviewView: a
// pane of the main dialog, a child dialog from the template IDD_PREVIEW,
// whose one line holds the fold button, the state line, the hint and the
// "中止"/"更新" button, and below it the table (a list view in report
// view), hidden while the pane is folded; the preview's engine, its
// reports handed to the DialogPreview on the dialog's thread (EngineReports,
// through a message posted to the pane); and the preview's timer. The pane
// is created with the main dialog's view and lives as long as it; the main
// dialog places it. It never takes the keyboard focus by itself.
#pragma once

#include "engine_reports.h"
#include "preview_view.h"

#include <windows.h>

#include <functional>
#include <memory>

namespace tabweld::gui {
class DialogPreview;
}

namespace tabweld::gui::win32 {

class PreviewPane final : public PreviewView {
public:
    PreviewPane(HWND dialog, DialogPreview& preview);
    ~PreviewPane() override;
    PreviewPane(const PreviewPane&) = delete;
    PreviewPane& operator=(const PreviewPane&) = delete;

    HWND window() const { return window_; }
    // Told when the pane has been folded or unfolded: the main dialog makes
    // or gives back its room.
    void setFoldListener(std::function<void(bool folded)> listener) { foldListener_ = std::move(listener); }
    // The pane's sizes in pixels at its font: the folded line's height, the
    // least room of the unfolded pane, and the room it takes at first.
    int lineHeight() const;
    SIZE leastSize() const;
    SIZE wantedSize() const;

    // PreviewView
    void setPreviewFolded(bool folded) override;
    void showPreview(const PreviewShown& shown) override;
    bool startPreviewEngine(int job, const EngineLaunch& launch) override;
    void endPreviewEngine() override;
    void startPreviewTimer(int milliseconds) override;

private:
    static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void arrange() const;
    SIZE units(int width, int height) const;

    DialogPreview& preview_;
    HWND window_ = nullptr;
    bool folded_ = false;
    std::function<void(bool)> foldListener_;
    // Made once the pane's window, to which it posts, exists.
    std::unique_ptr<EngineReports> reports_;
};

}  // namespace tabweld::gui::win32
