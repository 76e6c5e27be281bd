// The About box: everything it shows comes from its template.
#include "about_box.h"

#include "centered_window.h"
#include "modal_box_end.h"
#include "resource.h"

namespace tabweld::gui::win32 {

namespace {

INT_PTR CALLBACK aboutProcedure(HWND box, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        centerWindow(box);
        return TRUE;  // the focus goes to OK
    case WM_COMMAND:
        return endOnOkOrCancel(box, wParam) ? TRUE : FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

void showAboutBox(HWND owner) {
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
    DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_ABOUTBOX), owner, aboutProcedure, 0);
}

}  // namespace tabweld::gui::win32
