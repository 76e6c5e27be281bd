// MainDialog: creation from the template, the dialog procedure and the
// shell's handlers.
#include "main_dialog.h"

#include "dialog_texts.h"
#include "growing_layout.h"
#include "radio_captions.h"
#include "resource.h"
#include "wide_text.h"
#include "win32_dialog_view.h"

#include <string>
#include <utility>

namespace tabweld::gui::win32 {

namespace {

// Posted on a DPI change, so that the layout is scaled after the system
// has scaled the dialog's font and controls.
constexpr UINT kRescaleLayout = WM_APP + 1;

std::wstring loadString(HINSTANCE instance, UINT id) {
    const wchar_t* text = nullptr;
    // With no buffer, LoadStringW gives the resource's own text, which is
    // not terminated, and its length.
    const int length = LoadStringW(instance, id, reinterpret_cast<wchar_t*>(&text), 0);
    return length > 0 ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}

Rect toRect(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

RECT toRECT(const Rect& r) { return {r.x, r.y, r.right(), r.bottom()}; }

// The frame around the window's client area, side by side.
FrameSizes frameOf(HWND window) {
    RECT outer{};
    GetWindowRect(window, &outer);
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    return {origin.x - outer.left, origin.y - outer.top, outer.right - (origin.x + client.right),
            outer.bottom - (origin.y + client.bottom)};
}

Rect workAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return toRect(monitor.rcWork);
}

HICON loadIcon(HINSTANCE instance, int widthMetric, int heightMetric) {
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_MAIN), IMAGE_ICON,
                                          GetSystemMetrics(widthMetric),
                                          GetSystemMetrics(heightMetric), LR_SHARED));
}

}  // namespace

MainDialog::MainDialog(HINSTANCE instance, MainDialogServices services, std::function<void()> closed)
    : instance_(instance), services_(std::move(services)), closed_(std::move(closed)) {
    // window_ is set by WM_INITDIALOG, inside this call.
    CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_MAIN_DIALOG), nullptr, procedure,
                       reinterpret_cast<LPARAM>(this));
}

MainDialog::~MainDialog() {
    closed_ = nullptr;  // only a dialog closed by its user reports it
    if (window_) DestroyWindow(window_);
}

INT_PTR CALLBACK MainDialog::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<MainDialog*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        self->window_ = window;
        return self->handle(message, wParam, lParam);
    }
    // Messages before WM_INITDIALOG (the font, the first sizes) take the
    // default handling.
    auto* self = reinterpret_cast<MainDialog*>(GetWindowLongPtrW(window, DWLP_USER));
    return self ? self->handle(message, wParam, lParam) : FALSE;
}

INT_PTR MainDialog::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    ++depth_;
    const INT_PTR result = dispatch(message, wParam, lParam);
    --depth_;
    if (depth_ == 0 && closeRequested_ && window_) {
        closeRequested_ = false;
        DestroyWindow(window_);
    }
    return result;
}

INT_PTR MainDialog::dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return onInitDialog();
    if (INT_PTR result = FALSE; view_ && view_->handleMessage(message, wParam, lParam, result)) return result;
    switch (message) {
    case WM_SYSCOMMAND:
        return OnSysCommand(wParam);
    case WM_GETMINMAXINFO: {
        if (!layout_ || !view_) return FALSE;
        const WindowParts p = parts();
        const Size least = leastClient(p, side_, folded_);
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize = {least.width + p.frame.width(), least.height + p.frame.height()};
        return TRUE;
    }
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) arrange();
        return TRUE;
    case WM_DPICHANGED:
        PostMessageW(window_, kRescaleLayout, 0, 0);
        return FALSE;  // the system moves, sizes and scales the dialog
    case kRescaleLayout:
        if (layout_) layout_->rescale();
        arrange();
        return TRUE;
    case WM_QUERYDRAGICON:
        return reinterpret_cast<INT_PTR>(icon_);
    case WM_DESTROY:
        // While the controls are still there: a run still on is ended.
        view_.reset();
        return FALSE;
    case WM_NCDESTROY:
        onDestroyed();
        return FALSE;
    default:
        return FALSE;
    }
}

INT_PTR MainDialog::onInitDialog() {
    // The preview's item and the About item go last on the system menu,
    // each after a separator.
    if (HMENU menu = GetSystemMenu(window_, FALSE)) {
        const std::wstring about = loadString(instance_, IDS_ABOUTBOX);
        if (!about.empty()) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            AppendMenuW(menu, MF_STRING, IDM_PREVIEW,
                        wideText(dialogText(DialogText::PreviewItem)).c_str());
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            AppendMenuW(menu, MF_STRING, IDM_ABOUTBOX, about.c_str());
        }
    }
    // Both images come from the icon resource, each in its own size; shared
    // icons, which Windows releases.
    icon_ = loadIcon(instance_, SM_CXICON, SM_CYICON);
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageW(window_, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(loadIcon(instance_, SM_CXSMICON, SM_CYSMICON)));

    fitRadioCaptions(window_);
    layout_ = std::make_unique<GrowingLayout>(window_);
    // Enter in any control sends IDOK (the template has no default button),
    // which does nothing; "終了", the close box, Close on the system menu and
    // Alt+F4 send IDCANCEL, which closes unless a run is on. (Escape never
    // sends it: deliverMessage keeps it.)
    view_ = std::make_unique<Win32DialogView>(window_, services_.prompts, services_.folders,
                                              services_.programPath, [this] { closeRequested_ = true; });
    planWindow();
    return TRUE;  // the focus goes to the first control, the base path
}

WindowParts MainDialog::parts() const {
    PreviewPane& pane = view_->previewPane();
    const SIZE block = layout_->blockSize();
    const SIZE least = pane.leastSize();
    const SIZE wanted = pane.wantedSize();
    return {{block.cx, block.cy}, frameOf(window_), {least.cx, least.cy}, {wanted.cx, wanted.cy},
            pane.lineHeight()};
}

// Where the window opens, on which side the pane goes and whether it starts
// folded: the placement decides; the controller keeps the fold.
void MainDialog::planWindow() {
    const WindowParts p = parts();
    const WindowPlan plan = tabweld::gui::planWindow(workAreaOf(window_), p);
    side_ = plan.side;
    folded_ = plan.folded;
    paneBefore_ = p.paneWanted;
    view_->previewPane().setFoldListener([this](bool folded) { onFolded(folded); });
    view_->controller().preview().setFolded(plan.folded);
    planned_ = true;
    SetWindowPos(window_, nullptr, plan.window.x, plan.window.y, plan.window.width, plan.window.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    arrange();
}

// The window makes or gives back the pane's room; the controls keep their
// size and place.
void MainDialog::onFolded(bool folded) {
    if (!planned_ || folded == folded_) {
        folded_ = folded;
        arrange();
        return;
    }
    const WindowParts p = parts();
    RECT client{};
    GetClientRect(window_, &client);
    const ClientLayout now = layoutClient({client.right, client.bottom}, p, side_, folded_);
    if (!folded_) paneBefore_ = {now.pane.width, now.pane.height};
    RECT outer{};
    GetWindowRect(window_, &outer);
    const Rect window = windowAfterFold(toRect(outer), workAreaOf(window_), p, side_, folded,
                                        {now.block.width, now.block.height}, paneBefore_);
    folded_ = folded;
    if (IsZoomed(window_)) {
        arrange();
        return;
    }
    SetWindowPos(window_, nullptr, window.x, window.y, window.width, window.height, SWP_NOZORDER | SWP_NOACTIVATE);
    arrange();
}

void MainDialog::arrange() {
    if (!layout_ || !view_) return;
    RECT client{};
    GetClientRect(window_, &client);
    const ClientLayout layout = layoutClient({client.right, client.bottom}, parts(), side_, folded_);
    layout_->place(toRECT(layout.block));
    SetWindowPos(view_->previewWindow(), nullptr, layout.pane.x, layout.pane.y, layout.pane.width,
                 layout.pane.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR MainDialog::OnSysCommand(WPARAM command) {
    // Windows uses the low four bits itself: 0x0010 to 0x001F all open it.
    const WPARAM item = command & 0xFFF0;
    if (item == IDM_PREVIEW && view_) {
        view_->controller().preview().OnPreviewCommand();
        return TRUE;
    }
    // During a run the dialog is disabled, so Windows would drop Close (the
    // taskbar's, Alt+F4's): the controller asks whether to stop the run.
    if (item == SC_CLOSE && view_ && view_->controller().running()) {
        view_->controller().OnCancelCommand();
        return TRUE;
    }
    if (item != IDM_ABOUTBOX || !view_) return FALSE;  // move, size, close, ...
    view_->controller().OnAbout();
    return TRUE;
}

void MainDialog::onDestroyed() {
    SetWindowLongPtrW(window_, DWLP_USER, 0);
    window_ = nullptr;
    view_.reset();
    layout_.reset();
    if (closed_) closed_();
}

void deliverMessage(HWND dialog, MSG& message) {
    // The Escape key goes neither to the dialog keyboard, which would send
    // IDCANCEL, nor to the multi-line command line box, which would close
    // its dialog with WM_CLOSE: Escape does not close the main dialog.
    const bool escape = (message.message == WM_KEYDOWN || message.message == WM_KEYUP) &&
                        message.wParam == VK_ESCAPE;
    if (escape && dialog && (message.hwnd == dialog || IsChild(dialog, message.hwnd))) return;
    // A modeless dialog box of the program other than the main dialog (the
    // progress window) has its own dialog keyboard.
    HWND box = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    wchar_t name[16] = {};
    if (box && box != dialog) GetClassNameW(box, name, 16);
    if (lstrcmpW(name, L"#32770") == 0 && IsDialogMessageW(box, &message)) return;
    if (!IsDialogMessageW(dialog, &message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

int runMessageLoop(HWND dialog) {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) deliverMessage(dialog, message);
    return static_cast<int>(message.wParam);
}

}  // namespace tabweld::gui::win32
