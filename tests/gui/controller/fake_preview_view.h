// FakePreviewView: the preview pane and its engine as plain data, for
// testing the preview without a screen. It records what was shown, the
// folds it was told, the engines started (with their jobs) and ended, and
// the timers; the test
// reports an engine's output and end, and fires the timer, itself.
#pragma once

#include "preview_view.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tabweld::gui::test {

class FakePreviewView final : public PreviewView {
public:
    std::vector<bool> folds;  // each setPreviewFolded, in order
    std::vector<PreviewShown> shown;
    std::vector<std::pair<int, EngineLaunch>> launches;  // job and launch, in order
    bool startSucceeds = true;
    int ended = 0;
    std::vector<int> timers;  // delays started, in order
    // Called with each launch as it starts (to write the output a test's
    // engine would write).
    std::function<void(const EngineLaunch&)> onStart;

    const PreviewShown& last() const { return shown.back(); }

    void setPreviewFolded(bool folded) override { folds.push_back(folded); }
    void showPreview(const PreviewShown& s) override { shown.push_back(s); }
    bool startPreviewEngine(int job, const EngineLaunch& launch) override {
        if (!startSucceeds) return false;
        launches.emplace_back(job, launch);
        if (onStart) onStart(launch);
        return true;
    }
    void endPreviewEngine() override { ++ended; }
    void startPreviewTimer(int milliseconds) override { timers.push_back(milliseconds); }
};

}  // namespace tabweld::gui::test
