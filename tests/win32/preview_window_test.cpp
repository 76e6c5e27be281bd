// The preview pane of the Win32 dialog, made by the real TABWELD.exe
// beside this test program on the sample files (TABWELD_EXAMPLES names
// their folder): a child of the main dialog, inside its client area and
// clear of every control, the window on the work area; once the command is
// complete it shows the samples' rows under headings that are not cut and
// the engine's counts; it follows the keys (the explanation for a pair that
// matches nothing, the master's duplicates) and the option; a long hint
// gets the rows it takes; its button makes it again; folded to its line it
// keeps previewing, and the system menu unfolds it; it never takes the
// keyboard focus. The waits for the preview's engine are bounded by
// generous timeouts.
#include "dialog_fixture.h"

#include "join_explanation.h"
#include "resource.h"

namespace tabweld::gui::win32::testing {
namespace {

class PreviewWindowTest : public MainDialogTest {
protected:
    void SetUp() override {
        MainDialogTest::SetUp();
        examples = linuxFolder("TABWELD_EXAMPLES");
        ASSERT_FALSE(examples.empty()) << "TABWELD_EXAMPLES names the samples' folder (ctest sets it)";
    }

    HWND preview() const { return dialog_->view()->previewWindow(); }
    bool folded() { return controller().preview().folded(); }

    // The pane is a child dialog inside the main dialog's client area, its
    // rectangle meeting no control of the dialog; the window is on the
    // work area.
    void expectPaneClearOfTheControls() {
        EXPECT_EQ(GetParent(preview()), dialog());
        EXPECT_TRUE(GetWindowLongW(preview(), GWL_STYLE) & WS_CHILD);
        EXPECT_TRUE(IsWindowVisible(preview()));
        const RECT pane = rectIn(preview(), dialog());
        RECT client{};
        GetClientRect(dialog(), &client);
        RECT inside{};
        IntersectRect(&inside, &pane, &client);
        EXPECT_EQ(inside, pane) << "the pane reaches out of the client area";
        for (HWND c = GetWindow(dialog(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            if (c == preview()) continue;
            const RECT control = rectIn(c, dialog());
            RECT common{};
            EXPECT_FALSE(IntersectRect(&common, &pane, &control)) << "the pane covers control " << GetDlgCtrlID(c);
        }
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(dialog(), MONITOR_DEFAULTTONEAREST), &monitor);
        RECT window{};
        GetWindowRect(dialog(), &window);
        IntersectRect(&inside, &window, &monitor.rcWork);
        EXPECT_EQ(inside, window) << "the window reaches off the work area";
    }
    HWND table() const { return GetDlgItem(preview(), IDC_PREVIEW_TABLE); }
    std::wstring previewText(int id) const { return windowText(GetDlgItem(preview(), id)); }

    // Handles messages until the preview shows `status` with its button
    // back at "更新" (no preview being made); whether it did.
    bool waitForPreview(const std::wstring& status) {
        return deliverUntil(dialog(), [&] {
            return previewText(IDC_PREVIEW_BUTTON) == L"更新" && previewText(IDC_PREVIEW_STATUS) == status;
        });
    }

    std::vector<std::wstring> headings() const {
        std::vector<std::wstring> texts;
        HWND header = reinterpret_cast<HWND>(SendMessageW(table(), LVM_GETHEADER, 0, 0));
        const int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
        for (int c = 0; c < columns; ++c) {
            wchar_t text[256] = {};
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT;
            column.pszText = text;
            column.cchTextMax = 256;
            SendMessageW(table(), LVM_GETCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
            texts.emplace_back(text);
        }
        return texts;
    }
    int rows() const { return static_cast<int>(SendMessageW(table(), LVM_GETITEMCOUNT, 0, 0)); }
    std::vector<std::wstring> tableRow(int row) const {
        std::vector<std::wstring> cells;
        for (std::size_t c = 0; c < headings().size(); ++c) {
            wchar_t text[1024] = {};
            LVITEMW item{};
            item.iSubItem = static_cast<int>(c);
            item.pszText = text;
            item.cchTextMax = 1024;
            SendMessageW(table(), LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
            cells.emplace_back(text);
        }
        return cells;
    }

    void loadSamples() {
        type(IDC_BASE_PATH, examples + L"\\BASE.CSV");
        type(IDC_MASTER_PATH, examples + L"\\MAST.CSV");
    }

    std::wstring examples;
};

TEST_F(PreviewWindowTest, SamplesPreviewFollowsTheKeysAndTheOption) {
    ASSERT_NE(preview(), nullptr);
    expectPaneClearOfTheControls();
    EXPECT_EQ(windowText(preview()), L"出力プレビュー");
    EXPECT_EQ(previewText(IDC_PREVIEW_STATUS),
              L"ベースファイル、マスタファイル、結合キー、出力項目がそろうと、先頭の出力データをここに表示します。");
    loadSamples();
    chooseSampleJoin();
    if (folded()) SendMessageW(GetDlgItem(preview(), IDC_PREVIEW_FOLD), BM_CLICK, 0, 0);
    ASSERT_FALSE(folded());
    EXPECT_TRUE(IsWindowVisible(table()));
    expectPaneClearOfTheControls();

    ASSERT_TRUE(waitForPreview(L"ベースファイルの先頭 5 件から、出力 4 件")) << utf8Text(previewText(IDC_PREVIEW_STATUS));
    // Every key found: the hint names only the master's duplicate.
    const std::wstring duplicates = L"マスタに同じキーのデータが 1 件あります。最初のデータが使われます（例: A01）。";
    EXPECT_EQ(previewText(IDC_PREVIEW_HINT), duplicates);
    const std::vector<std::wstring> expectedHeadings{L"B1 code", L"B2 name", L"M3 price", L"M4 maker", L"B3 qty"};
    EXPECT_EQ(headings(), expectedHeadings);
    ASSERT_EQ(rows(), 4);
    EXPECT_EQ(tableRow(0), (std::vector<std::wstring>{L"code", L"name", L"price", L"maker", L"qty"}));
    EXPECT_EQ(tableRow(1), (std::vector<std::wstring>{L"A01", L"ペン", L"120", L"東京文具", L"3"}));
    EXPECT_EQ(tableRow(2), (std::vector<std::wstring>{L"B02", L"\"インク, 黒\"", L"", L"", L"5"}));
    EXPECT_EQ(tableRow(3), (std::vector<std::wstring>{L"A01", L"パッド", L"120", L"東京文具", L"1"}));

    // Usable where it is: at least its least size, every heading whole.
    EXPECT_GE(clientSize(preview()).cx, dialogUnits(preview(), 0, 0, 200, 100).right);
    EXPECT_GE(clientSize(preview()).cy, dialogUnits(preview(), 0, 0, 200, 100).bottom);
    // The header insets a heading's text by three edges on each side.
    const int inset = 2 * 3 * GetSystemMetrics(SM_CXEDGE);
    for (std::size_t c = 0; c < expectedHeadings.size(); ++c) {
        const int width = static_cast<int>(SendMessageW(table(), LVM_GETCOLUMNWIDTH, c, 0));
        const int text = static_cast<int>(
            SendMessageW(table(), LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(expectedHeadings[c].c_str())));
        EXPECT_GE(width, text + inset) << utf8Text(expectedHeadings[c]);
    }

    // Key 1 moved to the base's names: no code matches a name, and the hint
    // sets the first name beside the master's keys.
    const std::wstring namesKeyHint =
        L"ベースの 4 件中 0 件のキーがマスタにあります。ベースのキー ペン はマスタにありません。"
        L"マスタのキーは A01, B02 などです。結合キーの列が正しいか確かめてください。" +
        duplicates;
    select(IDC_BASE_COLUMNS, {0});
    select(IDC_MASTER_COLUMNS, {1});
    click(IDC_KEY_CLEAR);
    select(IDC_BASE_COLUMNS, {1});
    select(IDC_MASTER_COLUMNS, {1});
    click(IDC_KEY_SET);
    ASSERT_TRUE(waitForPreview(L"ベースファイルの先頭 5 件から、出力 0 件"));
    EXPECT_EQ(previewText(IDC_PREVIEW_HINT), namesKeyHint);
    {
        // Unfolded, the hint has a row of its own between the line and the
        // table, wide and high enough for its text, which wraps there.
        HWND hint = GetDlgItem(preview(), IDC_PREVIEW_HINT);
        const RECT status = rectIn(GetDlgItem(preview(), IDC_PREVIEW_STATUS), preview());
        const RECT at = rectIn(hint, preview());
        EXPECT_GE(at.top, status.bottom);
        EXPECT_LE(at.bottom, rectIn(table(), preview()).top);
        EXPECT_FALSE(GetWindowLongW(hint, GWL_STYLE) & SS_ENDELLIPSIS);
        HDC dc = GetDC(hint);
        HGDIOBJ font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hint, WM_GETFONT, 0, 0)));
        const std::wstring text = previewText(IDC_PREVIEW_HINT);
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        SelectObject(dc, font);
        ReleaseDC(hint, dc);
        const int lines = (at.bottom - at.top) / extent.cy;
        EXPECT_GE(lines, 1);
        EXPECT_LE(extent.cx, lines * (at.right - at.left)) << "the hint does not fit its row";
    }
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(headings().size(), 5u);

    // The left join writes every base record; its keys are explained the same.
    click(IDC_ALL_BASE);
    ASSERT_TRUE(waitForPreview(L"ベースファイルの先頭 5 件から、出力 5 件"));
    EXPECT_EQ(previewText(IDC_PREVIEW_HINT), namesKeyHint);
    ASSERT_EQ(rows(), 5);
    EXPECT_EQ(tableRow(3), (std::vector<std::wstring>{L"C09", L"キャップ", L"", L"", L""}));
}

TEST_F(PreviewWindowTest, ButtonMakesItAgainFoldingKeepsItAndTheSystemMenuUnfolds) {
    if (folded()) SendMessageW(GetDlgItem(preview(), IDC_PREVIEW_FOLD), BM_CLICK, 0, 0);
    loadSamples();
    chooseSampleJoin();
    const std::wstring counts = L"ベースファイルの先頭 5 件から、出力 4 件";
    ASSERT_TRUE(waitForPreview(counts));

    SendMessageW(GetDlgItem(preview(), IDC_PREVIEW_BUTTON), BM_CLICK, 0, 0);
    EXPECT_EQ(previewText(IDC_PREVIEW_BUTTON), L"中止");
    EXPECT_EQ(previewText(IDC_PREVIEW_STATUS), L"先頭の出力データを作成しています...");
    ASSERT_TRUE(waitForPreview(counts));

    // The fold button keeps the line alone; the window gives back the room,
    // the controls keep their places; the preview goes on.
    std::vector<RECT> places;
    for (int id : {IDC_BASE_PATH, IDC_COMMAND_LINE, IDC_RUN, IDCANCEL}) places.push_back(rectIn(control(id), dialog()));
    const SIZE unfolded = windowSize(dialog());
    EXPECT_EQ(previewText(IDC_PREVIEW_FOLD), L"▲");
    SendMessageW(GetDlgItem(preview(), IDC_PREVIEW_FOLD), BM_CLICK, 0, 0);
    EXPECT_TRUE(folded());
    EXPECT_EQ(previewText(IDC_PREVIEW_FOLD), L"▼");
    EXPECT_FALSE(IsWindowVisible(table()));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(preview(), IDC_PREVIEW_STATUS)));
    EXPECT_EQ(clientSize(preview()).cy, dialogUnits(preview(), 0, 0, 0, 20).bottom);
    const SIZE foldedSize = windowSize(dialog());
    EXPECT_TRUE(foldedSize.cx < unfolded.cx || foldedSize.cy < unfolded.cy);
    std::size_t i = 0;
    for (int id : {IDC_BASE_PATH, IDC_COMMAND_LINE, IDC_RUN, IDCANCEL}) EXPECT_EQ(rectIn(control(id), dialog()), places[i++]);
    expectPaneClearOfTheControls();
    click(IDC_ALL_BASE);
    ASSERT_TRUE(waitForPreview(L"ベースファイルの先頭 5 件から、出力 5 件"));
    EXPECT_EQ(rows(), 5);

    SendMessageW(dialog(), WM_SYSCOMMAND, IDM_PREVIEW, 0);
    EXPECT_FALSE(folded());
    EXPECT_TRUE(IsWindowVisible(table()));
    EXPECT_EQ(windowSize(dialog()).cx, unfolded.cx);
    EXPECT_EQ(windowSize(dialog()).cy, unfolded.cy);
    expectPaneClearOfTheControls();
}

// The focus stays where the user left it while the pane is filled, made
// again, folded and unfolded; Tab reaches the pane's controls after 終了.
TEST_F(PreviewWindowTest, PaneNeverTakesTheFocus) {
    loadSamples();
    chooseSampleJoin();
    SetFocus(control(IDC_COMMAND_LINE));
    ASSERT_TRUE(waitForPreview(L"ベースファイルの先頭 5 件から、出力 4 件"));
    EXPECT_EQ(GetFocus(), control(IDC_COMMAND_LINE));
    controller().preview().OnPreviewRefresh();
    ASSERT_TRUE(waitForPreview(L"ベースファイルの先頭 5 件から、出力 4 件"));
    controller().preview().OnPreviewFold();
    controller().preview().OnPreviewUnfold();
    EXPECT_EQ(GetFocus(), control(IDC_COMMAND_LINE));

    HWND at = GetNextDlgTabItem(dialog(), control(IDCANCEL), FALSE);
    for (int id : {IDC_PREVIEW_FOLD, IDC_PREVIEW_BUTTON, IDC_PREVIEW_TABLE}) {
        EXPECT_EQ(at, GetDlgItem(preview(), id)) << id;
        at = GetNextDlgTabItem(dialog(), at, FALSE);
    }
    EXPECT_EQ(at, control(IDC_BASE_PATH)) << "Tab goes round";
}

// An explanation of keys that do not match, with the master's duplicates
// after it, is longer than two lines of the pane: unfolded, its row grows
// with it, so that no sentence is cut off, and the table starts below it;
// folded, it shares the one line and ends in an ellipsis.
TEST_F(PreviewWindowTest, LongHintHasTheRowsItTakes) {
    if (folded()) SendMessageW(GetDlgItem(preview(), IDC_PREVIEW_FOLD), BM_CLICK, 0, 0);
    ASSERT_FALSE(folded());
    JoinReport report;
    report.matched = 3;
    report.unmatched = 2;
    report.duplicates = 12;
    report.duplicateKeys = {{"A01"}};
    report.unmatchedKeys = {{"C09"}, {"C10"}};
    report.masterKeys = {{"A01"}, {"B02"}, {"D04"}};
    PreviewShown shown;
    shown.button = "更新";
    shown.status = shown.statusLine = "ベースファイルの先頭 5 件から、出力 5 件";
    shown.hint = joinExplanation(report, {}, true);
    dialog_->view()->previewPane().showPreview(shown);
    ASSERT_EQ(utf8Text(previewText(IDC_PREVIEW_HINT)), shown.hint);

    HWND hint = GetDlgItem(preview(), IDC_PREVIEW_HINT);
    const RECT at = rectIn(hint, preview());
    EXPECT_GE(at.top, rectIn(GetDlgItem(preview(), IDC_PREVIEW_STATUS), preview()).bottom);
    EXPECT_LE(at.bottom, rectIn(table(), preview()).top);
    EXPECT_FALSE(GetWindowLongW(hint, GWL_STYLE) & SS_ENDELLIPSIS);
    const std::wstring text = previewText(IDC_PREVIEW_HINT);
    HDC dc = GetDC(hint);
    HGDIOBJ font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hint, WM_GETFONT, 0, 0)));
    RECT wrapped{0, 0, at.right - at.left, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &wrapped,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, font);
    ReleaseDC(hint, dc);
    EXPECT_GT(wrapped.bottom - wrapped.top, 2 * metrics.tmHeight) << "the hint takes more than two lines";
    EXPECT_LE(wrapped.bottom - wrapped.top, at.bottom - at.top) << "a line of the hint is cut off";

    SendMessageW(GetDlgItem(preview(), IDC_PREVIEW_FOLD), BM_CLICK, 0, 0);
    ASSERT_TRUE(folded());
    EXPECT_TRUE(GetWindowLongW(hint, GWL_STYLE) & SS_ENDELLIPSIS);
    EXPECT_EQ(rectIn(hint, preview()).top, rectIn(GetDlgItem(preview(), IDC_PREVIEW_STATUS), preview()).top);
}

}  // namespace
}  // namespace tabweld::gui::win32::testing
