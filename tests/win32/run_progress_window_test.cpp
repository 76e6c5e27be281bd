// The Win32 progress window of a lasting run, created from its resource:
// it shows the phase, the bar (set from the part done, or a marquee when
// that is not known), the elapsed and the remaining time it is told, the
// times beside 中止 below the bar; it keeps no timer of its own (the
// controller's tick tells it again); and 中止 asks to stop once.
#include "dialog_fixture.h"
#include "resource.h"
#include "run_progress_window.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace tabweld::gui::win32::testing {
namespace {

class RunProgressWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        window = std::make_unique<RunProgressWindow>(nullptr, [this] { ++stops; });
        ASSERT_TRUE(window->window());
    }
    void TearDown() override {
        window.reset();
        deliverQueued(nullptr);
    }
    HWND control(int id) const { return GetDlgItem(window->window(), id); }
    bool moving() const { return (GetWindowLongPtrW(control(IDC_RUN_BAR), GWL_STYLE) & PBS_MARQUEE) != 0; }
    int position() const { return static_cast<int>(SendMessageW(control(IDC_RUN_BAR), PBM_GETPOS, 0, 0)); }

    std::unique_ptr<RunProgressWindow> window;
    int stops = 0;
};

TEST_F(RunProgressWindowTest, ShowsWhatItIsTold) {
    EXPECT_EQ(windowText(window->window()), L"TABWELD");
    EXPECT_EQ(windowText(control(IDC_RUN_TEXT)), L"TABWELDを実行しています。");
    EXPECT_EQ(windowText(control(IDCANCEL)), L"中止");
    EXPECT_TRUE(sameClass(control(IDC_RUN_BAR), PROGRESS_CLASSW));
    EXPECT_TRUE(moving()) << "nothing known yet";

    window->showState({"マスタ読込中", 125, "経過時間　0:01", "残り時間　0:07"});
    EXPECT_EQ(windowText(control(IDC_RUN_PHASE)), L"マスタ読込中");
    EXPECT_EQ(windowText(control(IDC_RUN_ELAPSED)), L"経過時間　0:01");
    EXPECT_EQ(windowText(control(IDC_RUN_REMAINING)), L"残り時間　0:07");
    EXPECT_FALSE(moving());
    EXPECT_EQ(SendMessageW(control(IDC_RUN_BAR), PBM_GETRANGE, FALSE, 0), 1000);
    EXPECT_EQ(position(), 125);

    window->showState({"結合中", std::nullopt, "経過時間　1:00", "残り時間　不明"});
    EXPECT_EQ(windowText(control(IDC_RUN_PHASE)), L"結合中");
    EXPECT_EQ(windowText(control(IDC_RUN_REMAINING)), L"残り時間　不明");
    EXPECT_TRUE(moving());
    window->showState({"結合中", 1000, "経過時間　1:01", "残り時間　0:00"});
    EXPECT_FALSE(moving());
    EXPECT_EQ(position(), 1000);
}

TEST_F(RunProgressWindowTest, TimesSitBesideTheStopButtonBelowTheBar) {
    const HWND shown = window->window();
    const RECT phase = rectIn(control(IDC_RUN_PHASE), shown);
    const RECT bar = rectIn(control(IDC_RUN_BAR), shown);
    const RECT elapsed = rectIn(control(IDC_RUN_ELAPSED), shown);
    const RECT remaining = rectIn(control(IDC_RUN_REMAINING), shown);
    const RECT stop = rectIn(control(IDCANCEL), shown);
    EXPECT_GE(bar.top, phase.bottom);
    EXPECT_GE(elapsed.top, bar.bottom);
    EXPECT_LE(elapsed.right, remaining.left);
    EXPECT_LE(remaining.right, stop.left);
    EXPECT_LT(stop.top, elapsed.bottom) << "on the times' line";
}

// The longest texts a run shows fit their controls whole.
TEST_F(RunProgressWindowTest, LongestTimesFit) {
    struct Text {
        int id;
        const wchar_t* text;
    };
    for (const Text& t : {Text{IDC_RUN_ELAPSED, L"経過時間　999:59"}, Text{IDC_RUN_REMAINING, L"残り時間　6000:00"},
                          Text{IDC_RUN_REMAINING, L"残り時間　計算中"}, Text{IDC_RUN_PHASE, L"マスタ読込中"}}) {
        HWND shown = control(t.id);
        HDC dc = GetDC(shown);
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(shown, WM_GETFONT, 0, 0)));
        SIZE extent{};
        GetTextExtentPoint32W(dc, t.text, static_cast<int>(wcslen(t.text)), &extent);
        SelectObject(dc, old);
        ReleaseDC(shown, dc);
        EXPECT_LE(extent.cx, clientSize(shown).cx) << utf8Text(t.text);
    }
}

TEST_F(RunProgressWindowTest, AsksToStopOnce) {
    SendMessageW(control(IDCANCEL), BM_CLICK, 0, 0);
    SendMessageW(window->window(), WM_COMMAND, IDCANCEL, 0);  // Escape, the close box
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(IsWindowEnabled(control(IDCANCEL)));
}

}  // namespace
}  // namespace tabweld::gui::win32::testing
