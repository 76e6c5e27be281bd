// Windows' own prompts as the dialog shows them (SystemPrompts), read while
// open and answered as a user would: message boxes with their caption,
// text, icon and buttons; the engine output box, read-only in a
// fixed-width font; the file-open dialog, which starts in the folder given
// and takes the name of a file that does not exist yet.
#include "box_watch.h"
#include "dialog_fixture.h"
#include "system_prompts.h"

#include "resource.h"

#include <dlgs.h>

#include <functional>
#include <utility>

namespace tabweld::gui::win32::testing {
namespace {

struct BoxSeen {
    std::wstring caption;
    std::vector<std::wstring> texts;  // the static texts
    bool icon = false;
    HICON iconShown = nullptr;  // the system's shared icon it shows
    std::vector<int> buttons;  // the IDs of its buttons
};

BoxSeen readBox(HWND box) {
    BoxSeen seen;
    seen.caption = windowText(box);
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        const DWORD style = static_cast<DWORD>(GetWindowLongW(c, GWL_STYLE));
        if (sameClass(c, L"Static") && (style & SS_TYPEMASK) == SS_ICON) {
            seen.iconShown = reinterpret_cast<HICON>(SendMessageW(c, STM_GETICON, 0, 0));
            seen.icon = seen.iconShown != nullptr;
        }
        else if (sameClass(c, L"Static") && !windowText(c).empty())
            seen.texts.push_back(windowText(c));
        else if (sameClass(c, L"Button") && (style & WS_VISIBLE))
            seen.buttons.push_back(GetDlgCtrlID(c));
    }
    return seen;
}

void press(HWND box, int button) { PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0); }

// Runs `step` once the messages now waiting have been handled (a box being
// activated has its focus then).
void later(std::function<void()> step) {
    static std::function<void()> pending;
    pending = std::move(step);
    SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR timer, DWORD) {
        KillTimer(nullptr, timer);
        if (pending) std::exchange(pending, nullptr)();
    });
}

TEST_F(MainDialogTest, MessageBoxesShowCaptionTextIconAndButtons) {
    const struct {
        MessageIcon icon;
        MessageButtons buttons;
        int pressed;
        MessageAnswer answer;
        std::vector<int> shownButtons;
        const wchar_t* systemIcon;  // the system's icon it shows
    } boxes[] = {
        {MessageIcon::Information, MessageButtons::Ok, IDOK, MessageAnswer::Ok, {IDOK}, IDI_INFORMATION},
        {MessageIcon::Warning, MessageButtons::Ok, IDOK, MessageAnswer::Ok, {IDOK}, IDI_WARNING},
        {MessageIcon::Error, MessageButtons::Ok, IDOK, MessageAnswer::Ok, {IDOK}, IDI_ERROR},
        {MessageIcon::Question, MessageButtons::YesNo, IDYES, MessageAnswer::Yes, {IDYES, IDNO}, IDI_QUESTION},
        {MessageIcon::Question, MessageButtons::YesNo, IDNO, MessageAnswer::No, {IDYES, IDNO}, IDI_QUESTION},
    };
    SystemPrompts prompts;
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.pressed);
        BoxSeen seen;
        BoxWatch watch(dialog(), [&](HWND box) {
            seen = readBox(box);
            press(box, b.pressed);
        });
        const MessageAnswer answer =
            prompts.messageBox(dialog(), L"出力ファイルが存在します。\n\n上書きしますか？", L"TABWELD", b.icon, b.buttons);
        ASSERT_EQ(watch.opened, 1);
        EXPECT_FALSE(watch.endedByWatchdog);
        EXPECT_EQ(answer, b.answer);
        EXPECT_EQ(seen.caption, L"TABWELD");
        EXPECT_EQ(seen.texts, std::vector<std::wstring>{L"出力ファイルが存在します。\n\n上書きしますか？"});
        EXPECT_TRUE(seen.icon);
        EXPECT_EQ(seen.iconShown, LoadIconW(nullptr, b.systemIcon));
        EXPECT_EQ(seen.buttons, b.shownButtons);
    }
}

// The engine's text, its lines ended by LF, shows whole with CR LF line
// breaks, read-only, in a fixed-width font that has the Japanese glyphs;
// OK has the focus; OK and Escape close it.
TEST_F(MainDialogTest, EngineOutputBoxShowsTheTextInAFixedWidthFont) {
    const std::wstring text = L"[TABWELD]START:2024/01/01 00:00:00\n入力件数  ：[00000005]\n";
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "OK");
        std::wstring caption, shown, ok;
        bool readOnly = false, fixedWidth = false, glyphs = true, okFocused = false;
        BoxWatch watch(dialog(), [&](HWND box) { later([&, box] {
            caption = windowText(box);
            HWND edit = GetDlgItem(box, IDC_ENGINE_OUTPUT_TEXT);
            shown = windowText(edit);
            ok = windowText(GetDlgItem(box, IDOK));
            readOnly = GetWindowLongW(edit, GWL_STYLE) & ES_READONLY;
            okFocused = GetFocus() == GetDlgItem(box, IDOK);
            HDC dc = GetDC(edit);
            const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
            TEXTMETRICW metrics{};
            GetTextMetricsW(dc, &metrics);
            fixedWidth = !(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH);  // the bit means variable pitch
            WORD indices[4];
            GetGlyphIndicesW(dc, L"入力件数", 4, indices, GGI_MARK_NONEXISTING_GLYPHS);
            for (WORD index : indices) glyphs = glyphs && index != 0xFFFF;
            SelectObject(dc, old);
            ReleaseDC(edit, dc);
            if (escape)
                PostMessageW(GetDlgItem(box, IDOK), WM_KEYDOWN, VK_ESCAPE, 1);
            else
                PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        }); });
        SystemPrompts().showEngineOutput(dialog(), text, L"TABWELD");
        ASSERT_EQ(watch.opened, 1);
        EXPECT_FALSE(watch.endedByWatchdog) << "the box stayed open";
        EXPECT_EQ(caption, L"TABWELD");
        EXPECT_EQ(shown, L"[TABWELD]START:2024/01/01 00:00:00\r\n入力件数  ：[00000005]\r\n");
        EXPECT_EQ(ok, L"OK");
        EXPECT_TRUE(readOnly);
        EXPECT_TRUE(fixedWidth);
        EXPECT_TRUE(glyphs);
        EXPECT_TRUE(okFocused);
    }
}

// The open dialog starts in the folder given, lists the filter, and takes
// a name typed for a file that is not there yet.
TEST_F(MainDialogTest, FileOpenDialogTakesANameNotThereYet) {
    ScratchFolder folder;
    folder.write(L"기본.csv", "a\r\n");
    BoxWatch watch(dialog(), [&](HWND box) {
        // The file name box of the Explorer-style dialog (its combo box
        // cmb13 holds the edit).
        SetDlgItemTextW(box, cmb13, L"새 결과.csv");
        press(box, IDOK);
    });
    const std::optional<std::wstring> chosen =
        SystemPrompts().chooseOpenFile(dialog(), L"すべてのファイル(*.*)|*.*||", folder.path());
    ASSERT_EQ(watch.opened, 1);
    EXPECT_FALSE(watch.endedByWatchdog);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, folder.path(L"새 결과.csv"));
}

}  // namespace
}  // namespace tabweld::gui::win32::testing
