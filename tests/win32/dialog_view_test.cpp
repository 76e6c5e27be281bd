// The main dialog's view over the controller, worked by its controls' IDs
// as a user would: typed, dropped and browsed paths read their headers into
// the virtual lists; key pairing, output items (buttons, double-click, the
// Delete key, the 999 limit), select all and none; the option, the
// clipboard and clear; the list that shows another file's columns; a
// header of 63,998 columns.
#include "dialog_fixture.h"

#include "resource.h"

#include <shlobj.h>

namespace tabweld::gui::win32::testing {
namespace {

const std::wstring blank = L"\u3000";  // the mark of a column that is no key
const std::wstring emptyLine = L"TABWELD \"\" \"\" \"\" \"()()\" \"[]\"";

class DialogViewTest : public MainDialogTest {
protected:
    // Types the paths of two small files into the base and master boxes.
    void loadFiles(const std::string& base = "code,name,qty\r\n",
                   const std::string& master = "id,code,price,maker\r\n") {
        basePath = folder.write(L"base.csv", base);
        masterPath = folder.write(L"마스터.csv", master);
        type(IDC_BASE_PATH, basePath);
        type(IDC_MASTER_PATH, masterPath);
    }
    std::wstring quoted(const std::wstring& path) const { return L"\"" + path + L"\""; }
    // Sends the notification a list view sends for a double-click.
    void doubleClick(int list) {
        NMITEMACTIVATE activate{};
        activate.hdr.hwndFrom = control(list);
        activate.hdr.idFrom = static_cast<UINT_PTR>(list);
        activate.hdr.code = NM_DBLCLK;
        activate.iItem = -1;
        SendMessageW(dialog(), WM_NOTIFY, static_cast<WPARAM>(list), reinterpret_cast<LPARAM>(&activate));
        deliverQueued(dialog());
    }
    std::wstring columnTitle(int list, int column) const {
        wchar_t title[260] = {};
        LVCOLUMNW c{};
        c.mask = LVCF_TEXT;
        c.pszText = title;
        c.cchTextMax = 260;
        SendMessageW(control(list), LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&c));
        return title;
    }

    ScratchFolder folder;
    std::wstring basePath;
    std::wstring masterPath;
};

TEST_F(DialogViewTest, TypedPathsShowTheirColumnsAndTheCommandLine) {
    EXPECT_EQ(text(IDC_COMMAND_LINE), emptyLine);
    loadFiles();
    ASSERT_EQ(rowCount(IDC_BASE_COLUMNS), 3);
    EXPECT_EQ(row(IDC_BASE_COLUMNS, 0), (std::vector<std::wstring>{L"1", blank, L"code"}));
    EXPECT_EQ(row(IDC_BASE_COLUMNS, 2), (std::vector<std::wstring>{L"3", blank, L"qty"}));
    ASSERT_EQ(rowCount(IDC_MASTER_COLUMNS), 4);
    EXPECT_EQ(row(IDC_MASTER_COLUMNS, 3), (std::vector<std::wstring>{L"4", blank, L"maker"}));
    type(IDC_OUTPUT_PATH, L"out 1.csv");
    EXPECT_EQ(text(IDC_COMMAND_LINE), L"TABWELD " + quoted(basePath) + L" " + quoted(masterPath) +
                                          L" \"out 1.csv\" \"()()\" \"[]\"");
    EXPECT_TRUE(prompts_.shown.empty());
    // A file that is no CSV file: the panel's message, the list as it was.
    type(IDC_BASE_PATH, folder.write(L"one line.txt", "no line end"));
    EXPECT_EQ(prompts_.takeMessages(), std::vector<std::wstring>{L"ベースファイルがＣＳＶファイルではありません。"});
    EXPECT_EQ(rowCount(IDC_BASE_COLUMNS), 3);
}

TEST_F(DialogViewTest, KeysAndOutputItemsFromTheSelectedRows) {
    loadFiles();
    click(IDC_KEY_SET);
    ASSERT_EQ(prompts_.shown.size(), 1u);
    EXPECT_EQ(prompts_.shown[0].text, L"ベースファイルの項目が選択されていません。");
    EXPECT_EQ(prompts_.shown[0].caption, L"TABWELD");
    EXPECT_EQ(prompts_.shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(prompts_.shown[0].owner, dialog());
    prompts_.shown.clear();

    select(IDC_BASE_COLUMNS, {0});
    select(IDC_MASTER_COLUMNS, {1});
    click(IDC_KEY_SET);
    EXPECT_EQ(cell(IDC_BASE_COLUMNS, 0, 1), L"1");
    EXPECT_EQ(cell(IDC_MASTER_COLUMNS, 1, 1), L"1");
    EXPECT_TRUE(selectedRows(IDC_BASE_COLUMNS).empty()) << "the lists are refilled";

    select(IDC_BASE_COLUMNS, {2, 0});
    click(IDC_BASE_TO_OUTPUT);
    select(IDC_MASTER_COLUMNS, {2, 3});
    doubleClick(IDC_MASTER_COLUMNS);
    ASSERT_EQ(rowCount(IDC_OUTPUT_COLUMNS), 4);
    EXPECT_EQ(row(IDC_OUTPUT_COLUMNS, 0), (std::vector<std::wstring>{L"1", L"B1", L"code"}));
    EXPECT_EQ(row(IDC_OUTPUT_COLUMNS, 3), (std::vector<std::wstring>{L"4", L"M4", L"maker"}));
    EXPECT_TRUE(text(IDC_COMMAND_LINE).ends_with(L" \"(1)(2)\" \"[B1,B3,M3,M4]\"")) << text(IDC_COMMAND_LINE);

    // The Delete key in the output list deletes the selected items and
    // selects the row after the last one deleted.
    select(IDC_OUTPUT_COLUMNS, {1});
    SetFocus(control(IDC_OUTPUT_COLUMNS));
    deliverKey(dialog(), control(IDC_OUTPUT_COLUMNS), WM_KEYDOWN, VK_DELETE);
    deliverKey(dialog(), control(IDC_OUTPUT_COLUMNS), WM_KEYUP, VK_DELETE);
    deliverQueued(dialog());
    EXPECT_EQ(rowCount(IDC_OUTPUT_COLUMNS), 3);
    EXPECT_EQ(cell(IDC_OUTPUT_COLUMNS, 1, 1), L"M3");
    EXPECT_EQ(selectedRows(IDC_OUTPUT_COLUMNS), std::vector<int>{1});
    click(IDC_OUTPUT_DELETE);
    EXPECT_EQ(rowCount(IDC_OUTPUT_COLUMNS), 2);
    select(IDC_OUTPUT_COLUMNS, {});
    click(IDC_OUTPUT_DELETE);
    EXPECT_EQ(prompts_.takeMessages(), std::vector<std::wstring>{L"削除する項目が選択されていません。"});

    select(IDC_BASE_COLUMNS, {0});
    select(IDC_MASTER_COLUMNS, {1});
    click(IDC_KEY_CLEAR);
    EXPECT_EQ(cell(IDC_BASE_COLUMNS, 0, 1), blank);
    EXPECT_TRUE(text(IDC_COMMAND_LINE).ends_with(L" \"()()\" \"[B1,M4]\"")) << text(IDC_COMMAND_LINE);
}

// Ctrl+A in a list selects its every row, as its 全選択 does; A without
// Ctrl selects nothing.
TEST_F(DialogViewTest, CtrlASelectsEveryRowOfAList) {
    loadFiles();
    select(IDC_BASE_COLUMNS, {0, 2});
    click(IDC_BASE_TO_OUTPUT);
    // The keys' state as the list's handler reads it.
    auto pressA = [this](int list, bool control) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(keys);
        deliverKey(dialog(), this->control(list), WM_KEYDOWN, 'A');
        deliverKey(dialog(), this->control(list), WM_KEYUP, 'A');
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
        deliverQueued(dialog());
    };
    for (const int list : {IDC_BASE_COLUMNS, IDC_MASTER_COLUMNS, IDC_OUTPUT_COLUMNS}) {
        SCOPED_TRACE(list);
        const int rows = rowCount(list);
        ASSERT_GE(rows, 2);
        select(list, {});
        SetFocus(control(list));
        pressA(list, false);
        EXPECT_TRUE(selectedRows(list).size() < static_cast<size_t>(rows)) << "A alone";
        pressA(list, true);
        std::vector<int> every(static_cast<size_t>(rows));
        for (int r = 0; r < rows; ++r) every[static_cast<size_t>(r)] = r;
        EXPECT_EQ(selectedRows(list), every);
        EXPECT_TRUE(rowState(list, rows - 1, LVIS_FOCUSED));
    }
}

// The command line box's tool tip says that its hand edits are for the
// clipboard only and 実行 runs the dialog's own choices.
TEST_F(DialogViewTest, CommandLineBoxHasItsToolTip) {
    HWND box = control(IDC_COMMAND_LINE);
    std::wstring found;
    for (HWND tip = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); tip && found.empty();
         tip = FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr)) {
        wchar_t text[1024] = {};
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = dialog();
        tool.uId = reinterpret_cast<UINT_PTR>(box);
        tool.lpszText = text;
        if (SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool))) found = text;
    }
    EXPECT_EQ(found, L"この欄を書き換えても、クリップボードにコピーされるだけです。\n"
                     L"「実行」はこの画面で選んだファイル、キー、出力項目、オプションで実行します。");
}

// A title longer than a cell holds shows its first 259 UTF-16 units, and
// never half of a character: here the 259th and 260th are one emoji.
TEST_F(DialogViewTest, LongTitleShowsWholeCharactersUpToTheCellsBound) {
    loadFiles(std::string(258, 'x') + "\xF0\x9F\x98\x80" + std::string(100, 'y') + ",short\r\n");
    EXPECT_EQ(cell(IDC_BASE_COLUMNS, 0, 2), std::wstring(258, L'x'));
    EXPECT_EQ(cell(IDC_BASE_COLUMNS, 1, 2), L"short");
}

// Select all gives the list the focus and leaves the focus mark on the last
// row; deselect all leaves the focus where it is.
TEST_F(DialogViewTest, SelectAllAndNone) {
    loadFiles();
    const struct {
        int list, all, none;
    } lists[] = {{IDC_BASE_COLUMNS, IDC_BASE_SELECT_ALL, IDC_BASE_SELECT_NONE},
                 {IDC_MASTER_COLUMNS, IDC_MASTER_SELECT_ALL, IDC_MASTER_SELECT_NONE}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.list);
        SetFocus(control(IDC_OUTPUT_PATH));
        click(l.all);
        const int rows = rowCount(l.list);
        std::vector<int> every(static_cast<size_t>(rows));
        for (int r = 0; r < rows; ++r) every[static_cast<size_t>(r)] = r;
        EXPECT_EQ(selectedRows(l.list), every);
        EXPECT_EQ(GetFocus(), control(l.list));
        EXPECT_TRUE(rowState(l.list, rows - 1, LVIS_FOCUSED));
        // The button's command as its click sends it, without the click's
        // own move of the focus to the button.
        SetFocus(control(IDC_OUTPUT_PATH));
        const HWND focus = GetFocus();
        SendMessageW(dialog(), WM_COMMAND, MAKEWPARAM(l.none, BN_CLICKED), reinterpret_cast<LPARAM>(control(l.none)));
        EXPECT_TRUE(selectedRows(l.list).empty());
        EXPECT_FALSE(rowState(l.list, rows - 1, LVIS_FOCUSED));
        EXPECT_EQ(GetFocus(), focus);
    }
}

// The clipboard takes the line as cmd.exe must be given it: a % in a name
// stays out of cmd.exe's reach. Edited by hand, it takes the edit.
TEST_F(DialogViewTest, OptionAndClipboard) {
    type(IDC_BASE_PATH, L"C:\\50% off.csv");
    click(IDC_ALL_BASE);
    EXPECT_EQ(IsDlgButtonChecked(dialog(), IDC_ALL_BASE), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog(), IDC_MATCHED_ONLY), BST_UNCHECKED);
    EXPECT_EQ(text(IDC_COMMAND_LINE), L"TABWELD \"C:\\50% off.csv\" \"\" \"\" \"()()\" \"[]\" \"-L\"");

    const auto clipboard = [this] {
        std::wstring copied;
        if (!OpenClipboard(dialog())) return copied;
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            copied = static_cast<const wchar_t*>(GlobalLock(data));
            GlobalUnlock(data);
        }
        CloseClipboard();
        return copied;
    };
    click(IDC_COPY);
    EXPECT_EQ(clipboard(), L"TABWELD \"C:\\50\"^%\" off.csv\" \"\" \"\" \"()()\" \"[]\" \"-L\"");
    EXPECT_EQ(prompts_.takeMessages(), std::vector<std::wstring>{L"クリップボードにコピーしました。"});
    SetWindowTextW(control(IDC_COMMAND_LINE), L"TABWELD edited\r\nby hand");
    click(IDC_COPY);
    EXPECT_EQ(clipboard(), L"TABWELD edited\r\nby hand");

    click(IDC_MATCHED_ONLY);
    EXPECT_EQ(IsDlgButtonChecked(dialog(), IDC_MATCHED_ONLY), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog(), IDC_ALL_BASE), BST_UNCHECKED);
    EXPECT_EQ(text(IDC_COMMAND_LINE), L"TABWELD \"C:\\50% off.csv\" \"\" \"\" \"()()\" \"[]\"");
}

TEST_F(DialogViewTest, ClearAsksThenEmptiesEverything) {
    loadFiles();
    select(IDC_BASE_COLUMNS, {0});
    click(IDC_BASE_TO_OUTPUT);
    click(IDC_ALL_BASE);
    const std::wstring before = text(IDC_COMMAND_LINE);
    click(IDC_CLEAR);  // answered No
    ASSERT_EQ(prompts_.shown.size(), 1u);
    EXPECT_EQ(prompts_.shown[0].text, L"クリアします。よろしいですか？");
    EXPECT_EQ(prompts_.shown[0].icon, MessageIcon::Question);
    EXPECT_EQ(prompts_.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(text(IDC_COMMAND_LINE), before);
    EXPECT_EQ(rowCount(IDC_OUTPUT_COLUMNS), 1);

    prompts_.answers = {MessageAnswer::Yes};
    click(IDC_CLEAR);
    for (int id : {IDC_BASE_PATH, IDC_MASTER_PATH, IDC_OUTPUT_PATH}) EXPECT_EQ(text(id), L"") << id;
    for (int id : {IDC_BASE_COLUMNS, IDC_MASTER_COLUMNS, IDC_OUTPUT_COLUMNS}) EXPECT_EQ(rowCount(id), 0) << id;
    EXPECT_EQ(IsDlgButtonChecked(dialog(), IDC_MATCHED_ONLY), BST_CHECKED);
    EXPECT_EQ(text(IDC_COMMAND_LINE), emptyLine);
}

// A path typed on to a file that is not there keeps the columns read, and
// the list says whose they are.
TEST_F(DialogViewTest, ListSaysWhenItShowsAnotherFilesColumns) {
    loadFiles();
    EXPECT_EQ(columnTitle(IDC_BASE_COLUMNS, 2), L"内容");
    type(IDC_BASE_PATH, folder.path(L"base.csv.old"));
    EXPECT_EQ(rowCount(IDC_BASE_COLUMNS), 3);
    EXPECT_EQ(columnTitle(IDC_BASE_COLUMNS, 2), L"内容（base.csv）");
    type(IDC_BASE_PATH, basePath);
    EXPECT_EQ(columnTitle(IDC_BASE_COLUMNS, 2), L"内容");
}

// The widest header the engine takes: 63,998 empty columns. Every row is
// listed, all are selected and added; the items stop at column 999, and
// the user is told.
TEST_F(DialogViewTest, WidestHeaderAndTheOutputItemsLimit) {
    loadFiles(std::string(63997, ',') + "\r\n");
    ASSERT_EQ(rowCount(IDC_BASE_COLUMNS), 63998);
    EXPECT_EQ(row(IDC_BASE_COLUMNS, 63997), (std::vector<std::wstring>{L"63998", blank, L""}));
    EXPECT_GT(SendMessageW(control(IDC_BASE_COLUMNS), LVM_GETCOLUMNWIDTH, 0, 0),
              SendMessageW(control(IDC_BASE_COLUMNS), LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(L"63998")))
        << "the row numbers show whole";
    click(IDC_BASE_SELECT_ALL);
    EXPECT_EQ(selectedRows(IDC_BASE_COLUMNS).size(), 63998u);
    click(IDC_BASE_TO_OUTPUT);
    EXPECT_EQ(prompts_.takeMessages(),
              std::vector<std::wstring>{L"出力項目に設定できるのは項目番号1～999の項目だけです。\n"
                                        L"1000以降の項目は設定しませんでした。"});
    ASSERT_EQ(rowCount(IDC_OUTPUT_COLUMNS), 999);
    EXPECT_EQ(row(IDC_OUTPUT_COLUMNS, 998), (std::vector<std::wstring>{L"999", L"B999", L""}));
    EXPECT_TRUE(text(IDC_COMMAND_LINE).ends_with(L",B998,B999]\"")) << "the items reach the command line";
    // A key on the last column.
    select(IDC_BASE_COLUMNS, {63997});
    select(IDC_MASTER_COLUMNS, {0});
    click(IDC_KEY_SET);
    EXPECT_EQ(cell(IDC_BASE_COLUMNS, 63997, 1), L"1");
}

// A file dropped from Explorer on a panel becomes its path; a drop outside
// the three panels is taken by none.
TEST_F(DialogViewTest, DroppedFileOnAPanelBecomesItsPath) {
    const std::wstring file = folder.write(L"기본 파일.csv", "a,b\r\n");
    const auto drop = [&](int inPanelOf) {
        const std::wstring files = file + L'\0' + L'\0';
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + files.size() * sizeof(wchar_t));
        auto* header = static_cast<DROPFILES*>(GlobalLock(block));
        header->pFiles = sizeof(DROPFILES);
        header->fWide = TRUE;
        RECT r = rectIn(control(inPanelOf), dialog());
        header->pt = {(r.left + r.right) / 2, r.bottom + 2};  // just below the box, inside its panel
        std::copy(files.begin(), files.end(), reinterpret_cast<wchar_t*>(header + 1));
        GlobalUnlock(block);
        SendMessageW(dialog(), WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
        deliverQueued(dialog());
    };
    drop(IDC_MASTER_PATH);
    EXPECT_EQ(text(IDC_MASTER_PATH), file);
    EXPECT_EQ(rowCount(IDC_MASTER_COLUMNS), 2);
    EXPECT_EQ(text(IDC_BASE_PATH), L"");
    drop(IDC_OUTPUT_PATH);
    EXPECT_EQ(text(IDC_OUTPUT_PATH), file);
    drop(IDC_RUN);  // the command line group
    EXPECT_EQ(text(IDC_BASE_PATH), L"");
}

// Browsing: the system's filter, the folder last chosen from at first and
// then the box's own; the chosen file's folder is kept.
TEST_F(DialogViewTest, BrowseStartsInTheFolderKeptAndKeepsTheChosenOnes) {
    folders_.folder = folder.utf8() + "\\";
    const std::wstring base = folder.write(L"b.csv", "x,y\r\n");
    prompts_.files = {base, std::nullopt};
    click(IDC_BASE_BROWSE);
    click(IDC_BASE_BROWSE);
    ASSERT_EQ(prompts_.shown.size(), 2u);
    EXPECT_EQ(prompts_.shown[0].kind, PromptKind::FileDialog);
    EXPECT_EQ(prompts_.shown[0].text, L"すべてのファイル(*.*)|*.*||");
    EXPECT_EQ(prompts_.shown[0].caption, folder.path() + L"\\");
    EXPECT_EQ(prompts_.shown[1].caption, folder.path() + L"\\");
    EXPECT_EQ(text(IDC_BASE_PATH), base);
    EXPECT_EQ(rowCount(IDC_BASE_COLUMNS), 2);
    EXPECT_TRUE(IsWindowEnabled(control(IDC_BASE_PATH)));

    CreateDirectoryW(folder.path(L"out").c_str(), nullptr);
    prompts_.files = {folder.path(L"out\\not there yet.csv")};
    click(IDC_OUTPUT_BROWSE);
    EXPECT_EQ(text(IDC_OUTPUT_PATH), folder.path(L"out\\not there yet.csv"));
    EXPECT_EQ(folders_.folder, folder.utf8(L"out") + "\\");
}

}  // namespace
}  // namespace tabweld::gui::win32::testing
