// The About item of the main dialog's system menu and the About box it
// opens: the item's place and text, which system commands open the box,
// what the box shows, and the ways to close it.
#include "box_watch.h"
#include "dialog_fixture.h"

#include "resource.h"

#include <functional>
#include <vector>

namespace tabweld::gui::win32::testing {
namespace {

// What the About box showed, read while it was open.
struct AboutBoxSeen {
    std::wstring caption;
    std::vector<std::wstring> texts;  // the static texts, in order
    bool icon = false;
    bool okIsDefault = false;
    SIZE client{};
    SIZE expectedClient{};  // its template's 235 by 55 dialog units
    POINT offCentre{};      // its centre less its owner's, in pixels
};

// Reads the About box owned by `owner` when it opens, then closes it with
// `closeWith` (a message, as from its user).
class AboutBoxWatch : public BoxWatch {
public:
    AboutBoxWatch(HWND owner, std::function<void(HWND box)> closeWith)
        : BoxWatch(owner, [this, closeWith = std::move(closeWith)](HWND box) {
              seen.push_back(read(box));
              closeWith(box);
          }) {}

    std::vector<AboutBoxSeen> seen;

private:
    static AboutBoxSeen read(HWND box) {
        AboutBoxSeen s;
        s.caption = windowText(box);
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            const DWORD style = static_cast<DWORD>(GetWindowLongW(c, GWL_STYLE));
            if (sameClass(c, L"Static") && (style & SS_TYPEMASK) == SS_ICON) {
                s.icon = SendMessageW(c, STM_GETICON, 0, 0) != 0;
            } else if (sameClass(c, L"Static")) {
                EXPECT_TRUE(style & SS_NOPREFIX) << "an & in the text shows as it is";
                s.texts.push_back(windowText(c));
            } else if (GetDlgCtrlID(c) == IDOK) {
                s.okIsDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && windowText(c) == L"OK";
            }
        }
        s.client = clientSize(box);
        RECT r;
        RECT owner;
        GetWindowRect(box, &r);
        GetWindowRect(GetWindow(box, GW_OWNER), &owner);
        s.offCentre = {((r.left + r.right) - (owner.left + owner.right)) / 2,
                       ((r.top + r.bottom) - (owner.top + owner.bottom)) / 2};
        const RECT expected = dialogUnits(box, 0, 0, 235, 55);
        s.expectedClient = {expected.right, expected.bottom};
        return s;
    }
};

void pressOk(HWND box) { PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }

TEST_F(MainDialogTest, AboutItemEndsTheSystemMenu) {
    HMENU menu = GetSystemMenu(dialog(), FALSE);
    ASSERT_NE(menu, nullptr);
    const int count = GetMenuItemCount(menu);
    ASSERT_GE(count, 2);
    EXPECT_EQ(GetMenuItemID(menu, count - 1), 0x0010u);
    wchar_t text[100] = {};
    GetMenuStringW(menu, static_cast<UINT>(count - 1), text, 100, MF_BYPOSITION);
    EXPECT_STREQ(text, L"バージョン情報 TABWELDGUI(&A)...");
    MENUITEMINFOW separator{};
    separator.cbSize = sizeof separator;
    separator.fMask = MIIM_FTYPE;
    ASSERT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(count - 2), TRUE, &separator));
    EXPECT_TRUE(separator.fType & MFT_SEPARATOR);
}

// Windows keeps a system command's low four bits for itself: every command
// from 0x0010 to 0x001F is the About command, 0x0020 is not.
TEST_F(MainDialogTest, SystemCommandsThatOpenTheAboutBox) {
    const struct {
        WPARAM command;
        bool opens;
    } commands[] = {{0x0010, true}, {0x0013, true}, {0x001F, true}, {0x0020, false}};
    for (const auto& c : commands) {
        SCOPED_TRACE(::testing::Message() << "command " << c.command);
        AboutBoxWatch watch(dialog(), pressOk);
        SendMessageW(dialog(), WM_SYSCOMMAND, c.command, 0);
        EXPECT_EQ(watch.seen.size(), c.opens ? 1u : 0u);
        EXPECT_FALSE(watch.endedByWatchdog);
        ASSERT_NE(dialog(), nullptr) << "the main dialog stays";
    }
}

TEST_F(MainDialogTest, AboutBoxShowsItsTemplate) {
    AboutBoxWatch watch(dialog(), pressOk);
    SendMessageW(dialog(), WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    ASSERT_EQ(watch.seen.size(), 1u);
    const AboutBoxSeen& box = watch.seen.front();
    EXPECT_EQ(box.caption, L"バージョン情報 TABWELDGUI");
    EXPECT_EQ(box.texts, (std::vector<std::wstring>{L"TABWELD Version 1.3", L"TABWELDGUI.exe"}));
    EXPECT_TRUE(box.icon);
    EXPECT_TRUE(box.okIsDefault);
    EXPECT_EQ(box.client.cx, box.expectedClient.cx);
    EXPECT_EQ(box.client.cy, box.expectedClient.cy);
    EXPECT_EQ(box.offCentre.x, 0) << "centred over the main dialog";
    EXPECT_EQ(box.offCentre.y, 0);
}

TEST_F(MainDialogTest, AboutBoxClosesByOkEscapeAndCloseBox) {
    const CloseRoute routes[] = {
        {"OK", [](HWND box) { PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0); }},
        {"Escape", [](HWND box) { PostMessageW(GetDlgItem(box, IDOK), WM_KEYDOWN, VK_ESCAPE, 1); }},
        {"close box", [](HWND box) { PostMessageW(box, WM_CLOSE, 0, 0); }},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        AboutBoxWatch watch(dialog(), route.close);
        SendMessageW(dialog(), WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
        ASSERT_EQ(watch.seen.size(), 1u);
        EXPECT_FALSE(watch.endedByWatchdog) << "the About box stayed open";
        deliverQueued(dialog());
        ASSERT_NE(dialog(), nullptr) << "the main dialog stays";
        EXPECT_EQ(closed_, 0);
    }
}

}  // namespace
}  // namespace tabweld::gui::win32::testing
