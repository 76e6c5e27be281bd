// The engine output box: its font, its size from the text, its keys.
#include "engine_output_box.h"

#include "centered_window.h"
#include "dialog_texts.h"
#include "modal_box_end.h"
#include "output_box_size.h"
#include "resource.h"
#include "wide_text.h"

#include <algorithm>

namespace tabweld::gui::win32 {

namespace {

struct OutputBox {
    std::wstring text;
    std::wstring caption;
    HFONT font = nullptr;
};

// The edit control's line breaks are CR LF; the engine's and the dialog's
// own lines may end in LF alone.
std::wstring withCrLf(const std::wstring& text) {
    std::wstring converted;
    converted.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) converted += L'\r';
        converted += text[i];
    }
    return converted;
}

// A fixed-width font with the Japanese characters, as large as the box's
// own font: MS Gothic, or what Windows puts in its place.
HFONT fixedWidthFont(HWND box) {
    LOGFONTW dialogFont{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)), sizeof dialogFont, &dialogFont);
    LOGFONTW font{};
    font.lfHeight = dialogFont.lfHeight;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = SHIFTJIS_CHARSET;
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    lstrcpynW(font.lfFaceName, L"MS Gothic", LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

SIZE textSpace(HWND edit, HFONT font, const std::wstring& text) {
    HDC dc = GetDC(edit);
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SIZE digit{};
    GetTextExtentPoint32W(dc, L"0", 1, &digit);
    const int column = std::max<int>(digit.cx, 1);
    int widest = 0;
    int lines = 0;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        std::size_t length = end - start;
        if (length > 0 && text[start + length - 1] == L'\r') --length;
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.data() + start,
                              static_cast<int>(std::min<std::size_t>(length, outputBoxMeasuredColumns)),
                              &extent);
        widest = std::max<int>(widest, extent.cx);
        ++lines;
        start = end + 1;
    }
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    const int frame = 2 * GetSystemMetrics(SM_CXEDGE) + 4;
    const TextAreaSize area = outputTextArea(widest, lines, column, metrics.tmHeight);
    return {area.width + frame + GetSystemMetrics(SM_CXVSCROLL),
            area.height + frame + GetSystemMetrics(SM_CYHSCROLL)};
}

// The text as large as it needs within the bounds, OK below it at the
// right, the template's margins around them.
void fitToText(HWND box, HFONT font, const std::wstring& text) {
    HWND edit = GetDlgItem(box, IDC_ENGINE_OUTPUT_TEXT);
    HWND ok = GetDlgItem(box, IDOK);
    RECT margins{7, 7, 6, 6};  // the margin and the gap above OK, in dialog units
    MapDialogRect(box, &margins);
    RECT button;
    GetWindowRect(ok, &button);
    const SIZE buttonSize{button.right - button.left, button.bottom - button.top};
    SIZE space = textSpace(edit, font, text);

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    space.cx = std::min<LONG>(space.cx, (area.right - area.left) * 3 / 4);
    space.cy = std::min<LONG>(space.cy, (area.bottom - area.top) * 3 / 4);
    space.cx = std::max<LONG>(space.cx, buttonSize.cx);

    MoveWindow(edit, margins.left, margins.top, space.cx, space.cy, FALSE);
    MoveWindow(ok, margins.left + space.cx - buttonSize.cx, margins.top + space.cy + margins.bottom,
               buttonSize.cx, buttonSize.cy, FALSE);
    RECT client{0, 0, 2 * margins.left + space.cx,
                margins.top + space.cy + margins.bottom + buttonSize.cy + margins.right};
    AdjustWindowRectEx(&client, static_cast<DWORD>(GetWindowLongW(box, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(box, GWL_EXSTYLE)));
    SetWindowPos(box, nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK outputProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        auto* shown = reinterpret_cast<OutputBox*>(lParam);
        SetWindowLongPtrW(box, DWLP_USER, lParam);
        SetWindowTextW(box, shown->caption.c_str());
        SetDlgItemTextW(box, IDOK, wideText(dialogText(DialogText::Ok)).c_str());
        shown->font = fixedWidthFont(box);
        HWND edit = GetDlgItem(box, IDC_ENGINE_OUTPUT_TEXT);
        SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(shown->font), FALSE);
        // The edit's own limit would cut a long text.
        SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
        const std::wstring text = withCrLf(shown->text);
        SetWindowTextW(edit, text.c_str());
        fitToText(box, shown->font, text);
        centerWindow(box);
        // OK has the focus, so the text is not all selected at first.
        SetFocus(GetDlgItem(box, IDOK));
        return FALSE;
    }
    case WM_COMMAND:
        return endOnOkOrCancel(box, wParam) ? TRUE : FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

void showEngineOutputBox(HWND owner, const std::wstring& text, const std::wstring& caption) {
    OutputBox shown{text, caption};
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_ENGINE_OUTPUT), owner, outputProcedure,
                    reinterpret_cast<LPARAM>(&shown));
    if (shown.font) DeleteObject(shown.font);
}

}  // namespace tabweld::gui::win32
