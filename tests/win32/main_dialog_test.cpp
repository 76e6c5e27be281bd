// The main dialog as its template creates it: every control with its ID,
// class, caption, style, place and tab order; the dialog's own caption,
// styles and font; the focus at start; the least size and the controls
// following a larger window, each by its template's growth rule; Enter,
// Escape and the ways to close it.
#include "dialog_fixture.h"

#include "main_dialog_layout.h"
#include "resource.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <span>
#include <vector>

namespace tabweld::gui::win32::testing {
namespace {

enum class Kind { Edit, Button, List, Radio, CommandLine, Group };

struct TemplateControl {
    int id;
    Kind kind;
    const wchar_t* caption;
    int x, y, width, height;  // dialog units
};

// The main dialog's controls in tab order, with their IDs as numbers: the
// numbers are what the template, the code and the other front end share.
constexpr TemplateControl mainTemplate[] = {
    {1000, Kind::Edit, L"", 13, 22, 122, 13},
    {1006, Kind::Button, L"参照", 139, 21, 25, 15},
    {1002, Kind::List, L"", 13, 43, 151, 77},
    {1020, Kind::Button, L"全選択", 12, 126, 33, 16},
    {1021, Kind::Button, L"全解除", 49, 126, 33, 16},
    {1014, Kind::Button, L"出力項目に設定", 110, 126, 55, 16},
    {1001, Kind::Edit, L"", 221, 22, 122, 13},
    {1007, Kind::Button, L"参照", 348, 21, 25, 15},
    {1003, Kind::List, L"", 221, 43, 151, 77},
    {1022, Kind::Button, L"全選択", 220, 126, 33, 16},
    {1023, Kind::Button, L"全解除", 257, 126, 33, 16},
    {1015, Kind::Button, L"出力項目に設定", 318, 126, 55, 16},
    {1011, Kind::Button, L"キー設定", 176, 75, 33, 16},
    {1013, Kind::Button, L"キー解除", 176, 98, 33, 16},
    {1004, Kind::Edit, L"", 13, 170, 122, 13},
    {1008, Kind::Button, L"参照", 139, 169, 25, 15},
    {1012, Kind::List, L"", 13, 192, 151, 77},
    {1024, Kind::Button, L"全選択", 12, 275, 33, 16},
    {1025, Kind::Button, L"全解除", 49, 275, 33, 16},
    {1016, Kind::Button, L"出力項目を削除", 109, 275, 55, 15},
    {1017, Kind::Radio, L"キーが一致するデータのみ出力", 201, 168, 109, 10},
    {1018, Kind::Radio, L"すべてのベースファイルデータを出力", 201, 184, 111, 9},
    // The line composed for the empty dialog.
    {1005, Kind::CommandLine, L"TABWELD \"\" \"\" \"\" \"()()\" \"[]\"", 189, 223, 182, 45},
    {1019, Kind::Button, L"クリア", 189, 274, 51, 15},
    {1009, Kind::Button, L"クリップボード", 255, 274, 51, 15},
    {1010, Kind::Button, L"実行", 321, 274, 50, 16},
    {2, Kind::Button, L"終了", 321, 303, 50, 16},
    {IDC_STATIC, Kind::Group, L"ベースファイル", 7, 8, 163, 140},
    {IDC_STATIC, Kind::Group, L"出力ファイル", 7, 155, 163, 142},
    {IDC_STATIC, Kind::Group, L"マスタファイル", 215, 8, 163, 140},
    {IDC_STATIC, Kind::Group, L"コマンドライン", 183, 208, 195, 89},
    {IDC_STATIC, Kind::Group, L"オプション", 183, 155, 195, 46},
};

bool hasAll(DWORD style, DWORD bits) { return (style & bits) == bits; }

// The window class and style of each kind of control.
struct KindStyle {
    Kind kind;
    const wchar_t* className;
    DWORD typeMask, type;  // the style's type field, where the class has one
    DWORD required, forbidden;
    DWORD requiredEx;
    bool bordered;
};
constexpr KindStyle kindStyles[] = {
    {Kind::Edit, L"Edit", 0, 0, ES_AUTOHSCROLL | WS_TABSTOP, ES_MULTILINE, 0, true},
    // Editable, and a plain Enter is the dialog's, not a line break.
    {Kind::CommandLine, L"Edit", 0, 0, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP,
     ES_READONLY | ES_WANTRETURN, WS_EX_LEFTSCROLLBAR, true},
    // No push button is the default button.
    {Kind::Button, L"Button", BS_TYPEMASK, BS_PUSHBUTTON, WS_TABSTOP, 0, 0, false},
    // Several rows are selectable.
    {Kind::List, WC_LISTVIEWW, LVS_TYPEMASK, LVS_REPORT,
     LVS_SHOWSELALWAYS | LVS_ALIGNLEFT | LVS_OWNERDATA | WS_TABSTOP, LVS_SINGLESEL, 0, true},
    // No group start. (Neither is a tab stop in the template; Windows makes
    // a radio button one as it checks it.)
    {Kind::Radio, L"Button", BS_TYPEMASK, BS_AUTORADIOBUTTON, 0, WS_GROUP, 0, false},
    {Kind::Group, L"Button", BS_TYPEMASK, BS_GROUPBOX, 0, WS_TABSTOP, 0, false},
};

void expectKind(HWND control, Kind kind) {
    const KindStyle& k = *std::find_if(std::begin(kindStyles), std::end(kindStyles),
                                       [kind](const KindStyle& s) { return s.kind == kind; });
    const DWORD style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(control, GWL_EXSTYLE));
    EXPECT_TRUE(sameClass(control, k.className)) << className(control);
    EXPECT_EQ(style & k.typeMask, k.type);
    EXPECT_TRUE(hasAll(style, k.required)) << std::hex << style;
    EXPECT_EQ(style & k.forbidden, 0u) << std::hex << style;
    EXPECT_TRUE(hasAll(exStyle, k.requiredEx)) << std::hex << exStyle;
    // Dialogs may draw an edit's or list's border as a sunken client edge.
    if (k.bordered) {
        EXPECT_TRUE((style & WS_BORDER) || (exStyle & WS_EX_CLIENTEDGE));
    }
}

// The ID as the template gives it: IDC_STATIC reads back as 0xFFFF or -1.
int templateId(HWND control) {
    const int id = GetDlgCtrlID(control);
    return (id & 0xFFFF) == 0xFFFF ? IDC_STATIC : id;
}

// The dialog's own controls: its children but the preview pane, which
// comes last (a child dialog of its own).
std::vector<HWND> children(HWND dialog) {
    std::vector<HWND> all;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) all.push_back(c);
    if (!all.empty() && sameClass(all.back(), L"#32770")) all.pop_back();
    return all;
}

TEST_F(MainDialogTest, TemplateControlsInTabOrder) {
    const std::vector<HWND> all = children(dialog());
    ASSERT_EQ(all.size(), std::size(mainTemplate));
    // Then the preview pane, last.
    EXPECT_EQ(GetWindow(all.back(), GW_HWNDNEXT), dialog_->view()->previewWindow());
    for (size_t i = 0; i < all.size(); ++i) {
        const TemplateControl& expected = mainTemplate[i];
        SCOPED_TRACE(::testing::Message() << "control " << i << ", ID " << expected.id);
        HWND c = all[i];
        EXPECT_EQ(templateId(c), expected.id);
        if (expected.id != IDC_STATIC) {
            EXPECT_EQ(control(expected.id), c);
        }
        EXPECT_EQ(windowText(c), expected.caption);
        const RECT place = dialogUnits(dialog(), expected.x, expected.y, expected.width, expected.height);
        RECT actual = rectIn(c, dialog());
        if (expected.kind == Kind::Radio) {
            // May be wider, so that its caption is not cut.
            EXPECT_GE(actual.right, place.right);
            actual.right = place.right;
        }
        EXPECT_EQ(actual, place);
        EXPECT_TRUE(IsWindowVisible(c));
        expectKind(c, expected.kind);
    }
    EXPECT_EQ(control(IDOK), nullptr) << "the template has no IDOK control";
}

// The checked option, "キーが一致するデータのみ出力" at start, is the
// option group's tab stop.
TEST_F(MainDialogTest, TabKeyVisitsTheTabStopsInTemplateOrder) {
    std::vector<int> expected;
    for (const TemplateControl& c : mainTemplate) {
        if (c.kind != Kind::Group && (c.kind != Kind::Radio || c.id == IDC_MATCHED_ONLY)) expected.push_back(c.id);
    }
    // The preview pane's controls come after 終了.
    for (int id : {IDC_PREVIEW_FOLD, IDC_PREVIEW_BUTTON, IDC_PREVIEW_TABLE}) expected.push_back(id);
    std::vector<int> visited;
    HWND at = control(expected.front());
    for (size_t i = 0; i < expected.size(); ++i) {
        visited.push_back(GetDlgCtrlID(at));
        at = GetNextDlgTabItem(dialog(), at, FALSE);
    }
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(GetDlgCtrlID(at), expected.front()) << "Tab goes round";
}

TEST_F(MainDialogTest, DialogCaptionStylesAndSize) {
    EXPECT_EQ(windowText(dialog()), L"TABWELD");
    const DWORD style = static_cast<DWORD>(GetWindowLongW(dialog(), GWL_STYLE));
    EXPECT_TRUE(hasAll(style, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE));
    EXPECT_TRUE(style & WS_THICKFRAME) << "the window can be resized";
    EXPECT_TRUE(GetWindowLongW(dialog(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
    const RECT size = dialogUnits(dialog(), 0, 0, 387, 325);
    // The template's size and the preview pane's room beside or below;
    // folded, the pane's line alone.
    EXPECT_GE(clientSize(dialog()).cx, size.right);
    EXPECT_GE(clientSize(dialog()).cy, size.bottom);
    controller().preview().OnPreviewFold();
    EXPECT_EQ(clientSize(dialog()).cx, size.right);
    EXPECT_EQ(clientSize(dialog()).cy, size.bottom + dialogUnits(dialog_->view()->previewWindow(), 0, 0, 0, 20).bottom);
}

TEST_F(MainDialogTest, FontIsMsUiGothicNinePoint) {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(dialog(), WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTW log{};
    ASSERT_NE(GetObjectW(font, sizeof log, &log), 0);
    EXPECT_STREQ(log.lfFaceName, L"MS UI Gothic");
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(log.lfHeight, -MulDiv(9, GetDeviceCaps(screen, LOGPIXELSY), 72));
    ReleaseDC(nullptr, screen);
    for (HWND c : children(dialog())) {
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(c, WM_GETFONT, 0, 0)), font) << templateId(c);
    }
}

// The font that stands for MS UI Gothic has every character of every
// caption: none of them shows as a box.
TEST_F(MainDialogTest, CaptionsHaveGlyphsInTheDialogFont) {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(dialog(), WM_GETFONT, 0, 0));
    HDC dc = GetDC(dialog());
    const HGDIOBJ old = SelectObject(dc, font);
    for (const TemplateControl& c : mainTemplate) {
        const std::wstring caption = c.caption;
        if (caption.empty()) continue;
        std::vector<WORD> glyphs(caption.size());
        ASSERT_NE(GetGlyphIndicesW(dc, caption.c_str(), static_cast<int>(caption.size()), glyphs.data(),
                                   GGI_MARK_NONEXISTING_GLYPHS),
                  GDI_ERROR);
        for (size_t i = 0; i < glyphs.size(); ++i) {
            EXPECT_NE(glyphs[i], 0xFFFF) << "no glyph for character " << i << " of control " << c.id;
        }
    }
    SelectObject(dc, old);
    ReleaseDC(dialog(), dc);
}

// Each radio button is wide enough for its round box and its caption in
// the dialog's font, and stays inside the "オプション" group box.
TEST_F(MainDialogTest, RadioCaptionsAreNotCut) {
    HWND group = nullptr;
    for (HWND c : children(dialog())) {
        if (windowText(c) == L"オプション") group = c;
    }
    ASSERT_NE(group, nullptr);
    const RECT frame = rectIn(group, dialog());
    for (int id : {IDC_MATCHED_ONLY, IDC_ALL_BASE}) {
        SCOPED_TRACE(id);
        HWND radio = control(id);
        const std::wstring caption = windowText(radio);
        HDC dc = GetDC(radio);
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(radio, WM_GETFONT, 0, 0)));
        SIZE text{};
        GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
        SelectObject(dc, old);
        ReleaseDC(radio, dc);
        const RECT r = rectIn(radio, dialog());
        EXPECT_GE(r.right - r.left, GetSystemMetrics(SM_CXMENUCHECK) + text.cx);
        EXPECT_LT(r.right, frame.right);
    }
}

TEST_F(MainDialogTest, OpensCentredInTheWorkArea) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(dialog(), MONITOR_DEFAULTTONEAREST), &monitor));
    const RECT& area = monitor.rcWork;
    RECT r;
    GetWindowRect(dialog(), &r);
    RECT inside{};
    IntersectRect(&inside, &r, &area);
    EXPECT_EQ(inside, r) << "the window with its preview pane reaches off the work area";
    EXPECT_LE(std::abs((r.left + r.right) - (area.left + area.right)), 1);
    EXPECT_LE(std::abs((r.top + r.bottom) - (area.top + area.bottom)), 1);
}

TEST_F(MainDialogTest, FocusStartsInTheBasePath) { EXPECT_EQ(GetFocus(), control(IDC_BASE_PATH)); }

TEST_F(MainDialogTest, WindowIconsFitTheirPlaces) {
    const struct {
        WPARAM which;
        int width, height;
    } icons[] = {{ICON_BIG, SM_CXICON, SM_CYICON}, {ICON_SMALL, SM_CXSMICON, SM_CYSMICON}};
    for (const auto& icon : icons) {
        const auto handle = reinterpret_cast<HICON>(SendMessageW(dialog(), WM_GETICON, icon.which, 0));
        ASSERT_NE(handle, nullptr) << icon.which;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(handle, &info));
        BITMAP bitmap{};
        GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
        EXPECT_EQ(bitmap.bmWidth, GetSystemMetrics(icon.width)) << icon.which;
        EXPECT_EQ(bitmap.bmHeight, GetSystemMetrics(icon.height)) << icon.which;
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
}

// --- Size -------------------------------------------------------------------

bool inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool overlap(const RECT& a, const RECT& b) {
    RECT common;
    return IntersectRect(&common, &a, &b) != 0;
}

SIZE sizeOf(const RECT& r) { return {r.right - r.left, r.bottom - r.top}; }

TEST_F(MainDialogTest, TemplateSizeIsTheLeastAndControlsFollowALargerWindow) {
    // With the preview pane folded to its line below them, the controls
    // take every extra pixel.
    controller().preview().OnPreviewFold();
    deliverQueued(dialog());
    const std::vector<HWND> all = children(dialog());
    ASSERT_EQ(all.size(), std::size(mainTemplate));
    const SIZE least = windowSize(dialog());
    const SIZE client = clientSize(dialog());
    std::vector<RECT> atTemplate;
    for (HWND c : all) atTemplate.push_back(rectIn(c, dialog()));
    // The group box that frames each control at the template's size.
    std::vector<int> frame(all.size(), -1);
    for (size_t i = 0; i < all.size(); ++i) {
        for (size_t g = 0; g < all.size(); ++g) {
            if (mainTemplate[g].kind == Kind::Group && g != i && inside(atTemplate[i], atTemplate[g]))
                frame[i] = static_cast<int>(g);
        }
    }

    // Sizes asked for, against the template's window size, and the extra
    // room the client area then has: never less than the template's.
    const struct {
        int askWidth, askHeight, extraWidth, extraHeight;
    } sizes[] = {
        {200, 120, 200, 120}, {-50, -40, 0, 0}, {37, -20, 37, 0}, {0, 53, 0, 53}, {0, 0, 0, 0},
    };
    for (const auto& s : sizes) {
        SCOPED_TRACE(::testing::Message() << "window " << s.askWidth << ", " << s.askHeight);
        SetWindowPos(dialog(), nullptr, 0, 0, least.cx + s.askWidth, least.cy + s.askHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        deliverQueued(dialog());
        ASSERT_EQ(clientSize(dialog()).cx, client.cx + s.extraWidth);
        ASSERT_EQ(clientSize(dialog()).cy, client.cy + s.extraHeight);

        std::vector<RECT> now;
        for (HWND c : all) now.push_back(rectIn(c, dialog()));
        RECT clientArea{0, 0, clientSize(dialog()).cx, clientSize(dialog()).cy};
        for (size_t i = 0; i < all.size(); ++i) {
            const TemplateControl& t = mainTemplate[i];
            SCOPED_TRACE(::testing::Message() << "control " << i << ", ID " << t.id);
            const SIZE before = sizeOf(atTemplate[i]);
            const SIZE after = sizeOf(now[i]);
            if (t.kind == Kind::List || t.kind == Kind::CommandLine) {
                // The lists and the command line take half the extra room
                // each way.
                EXPECT_EQ(after.cx, before.cx + s.extraWidth / 2);
                EXPECT_EQ(after.cy, before.cy + s.extraHeight / 2);
            } else if (t.kind == Kind::Button || t.kind == Kind::Radio) {
                EXPECT_EQ(after.cx, before.cx);
                EXPECT_EQ(after.cy, before.cy);
            }
            EXPECT_TRUE(inside(now[i], clientArea));
            if (frame[i] >= 0) {
                EXPECT_TRUE(inside(now[i], now[static_cast<size_t>(frame[i])])) << "left its group box";
            }
            for (size_t j = i + 1; j < all.size(); ++j) {
                // Group boxes frame controls; nothing else overlaps.
                const bool framing = (t.kind == Kind::Group) != (mainTemplate[j].kind == Kind::Group);
                if (!framing) {
                    EXPECT_FALSE(overlap(now[i], now[j])) << "overlaps control " << j;
                }
            }
        }
        // "終了" keeps its distance to the bottom right corner.
        const auto exit = static_cast<size_t>(
            std::find_if(std::begin(mainTemplate), std::end(mainTemplate),
                         [](const TemplateControl& t) { return t.id == IDCANCEL; }) -
            std::begin(mainTemplate));
        EXPECT_EQ(now[exit].right - clientArea.right, atTemplate[exit].right - client.cx);
        EXPECT_EQ(now[exit].bottom - clientArea.bottom, atTemplate[exit].bottom - client.cy);
        if (s.extraWidth == 0 && s.extraHeight == 0) {
            EXPECT_EQ(now, atTemplate);
        }
    }
}

// Each control moves and grows by the shares of the extra room that its
// line of the template gives it (the table generated from the resource
// script, in quarters), on both axes at once. The preview pane is folded to
// its line below the controls, so that they take all the extra room.
TEST_F(MainDialogTest, EachControlFollowsItsTemplateGrowthRule) {
    controller().preview().OnPreviewFold();
    deliverQueued(dialog());
    const std::vector<HWND> all = children(dialog());
    const std::span<const layout::Control> rules = layout::mainDialog.controls;
    ASSERT_EQ(all.size(), rules.size());
    std::vector<RECT> atTemplate;
    for (HWND c : all) atTemplate.push_back(rectIn(c, dialog()));
    const SIZE least = windowSize(dialog());
    const int dx = 204;
    const int dy = 124;
    SetWindowPos(dialog(), nullptr, 0, 0, least.cx + dx, least.cy + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    deliverQueued(dialog());
    for (size_t i = 0; i < all.size(); ++i) {
        const layout::Control& rule = rules[i];
        SCOPED_TRACE(::testing::Message() << "control " << i << ", ID " << rule.id);
        EXPECT_EQ(templateId(all[i]), rule.id);
        const RECT& before = atTemplate[i];
        const LONG left = before.left + dx * rule.growth.x / 4;
        const LONG top = before.top + dy * rule.growth.y / 4;
        const RECT expected{left, top, left + before.right - before.left + dx * rule.growth.width / 4,
                            top + before.bottom - before.top + dy * rule.growth.height / 4};
        EXPECT_EQ(rectIn(all[i], dialog()), expected);
    }
}

// --- Keys and closing ----------------------------------------------------------

TEST_F(MainDialogTest, EnterChangesNothing) {
    SetWindowTextW(control(IDC_BASE_PATH), L"base.csv");
    SetWindowTextW(control(IDC_COMMAND_LINE), L"TABWELD");
    for (int id : {IDC_BASE_PATH, IDC_OUTPUT_PATH, IDC_COMMAND_LINE, IDC_BASE_COLUMNS}) {
        SCOPED_TRACE(id);
        SetFocus(control(id));
        deliverKey(dialog(), control(id), WM_KEYDOWN, VK_RETURN);
        deliverKey(dialog(), control(id), WM_CHAR, L'\r');
        deliverKey(dialog(), control(id), WM_KEYUP, VK_RETURN);
        deliverQueued(dialog());
        ASSERT_NE(dialog(), nullptr) << "Enter closed the dialog";
        EXPECT_EQ(GetFocus(), control(id));
    }
    EXPECT_EQ(windowText(control(IDC_COMMAND_LINE)), L"TABWELD") << "no line break from Enter";
    EXPECT_EQ(windowText(control(IDC_BASE_PATH)), L"base.csv");
    EXPECT_EQ(closed_, 0);
}

TEST_F(MainDialogTest, EscapeDoesNotClose) {
    for (int id : {IDC_BASE_PATH, IDC_COMMAND_LINE, IDC_BASE_COLUMNS, IDC_RUN}) {
        SCOPED_TRACE(id);
        SetFocus(control(id));
        deliverKey(dialog(), control(id), WM_KEYDOWN, VK_ESCAPE);
        deliverKey(dialog(), control(id), WM_KEYUP, VK_ESCAPE);
        deliverQueued(dialog());
        ASSERT_NE(dialog(), nullptr) << "Escape closed the dialog";
    }
    EXPECT_EQ(closed_, 0);
}

TEST_F(MainDialogTest, ExitCloseBoxAndSystemMenuClose) {
    const CloseRoute routes[] = {
        {"終了", [](HWND d) { SendMessageW(GetDlgItem(d, IDCANCEL), BM_CLICK, 0, 0); }},
        {"close box", [](HWND d) { SendMessageW(d, WM_CLOSE, 0, 0); }},
        {"Close on the system menu, Alt+F4", [](HWND d) { SendMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        ASSERT_NO_FATAL_FAILURE(reopen());
        HWND window = dialog();
        route.close(window);
        deliverQueued(nullptr);
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(closed_, 1);
    }
}

}  // namespace
}  // namespace tabweld::gui::win32::testing
