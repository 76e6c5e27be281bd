// DialogController, file panels and column lists: browsing and typing
// paths, reading header lines with their checks and messages, a list that
// shows another file's columns, select all and none, and dropped files.
#include "controller_fixture.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace tabweld::gui::test {
namespace {

const std::string baseNotCsv = "ベースファイルがＣＳＶファイルではありません。";

std::vector<ListRow> columnRows(const std::vector<std::string>& titles) {
    std::vector<ListRow> rows;
    for (const std::string& title : titles) rows.push_back({blankShown, title});
    return rows;
}

struct HeaderCase {
    const char* name;
    std::string header;
    std::vector<std::string> titles;
};

using DialogControllerHeaderTest = WithCases<HeaderCase>;

TEST_P(DialogControllerHeaderTest, BrowsedHeaderLineBecomesColumns) {
    for (const bool base : {true, false}) {
        view.prompts.clear();
        const std::string path = writeFile("in.csv", GetParam().header);
        view.files = {path};
        if (base)
            controller->OnBaseBrowse();
        else
            controller->OnMasterBrowse();
        const ColumnList list = base ? ColumnList::Base : ColumnList::Master;
        const PathBox box = base ? PathBox::Base : PathBox::Master;
        EXPECT_EQ(view.rows[static_cast<int>(list)], columnRows(GetParam().titles));
        EXPECT_EQ(view.pathTexts[static_cast<int>(box)], path);
        EXPECT_TRUE(view.pathEnabled[static_cast<int>(box)]);
        EXPECT_EQ(base ? state().basePath : state().masterPath, path);
        EXPECT_NE(view.commandLineText.find("\"" + path + "\""), std::string::npos);
        ASSERT_EQ(view.prompts.size(), 1u);
        EXPECT_EQ(view.prompts[0].kind, PromptKind::FileDialog);
        EXPECT_EQ(view.prompts[0].text, "すべてのファイル (*)");
        // The box cannot be edited while the file dialog is open.
        EXPECT_FALSE(view.enabledDuringFileDialogs.back()[static_cast<int>(box)]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Headers, DialogControllerHeaderTest,
    ::testing::Values(
        HeaderCase{"Plain", "a,b,c\r\n", {"a", "b", "c"}},
        HeaderCase{"EmptyLastColumn", "a,b,\r\n", {"a", "b", ""}},
        HeaderCase{"OnlyCrLf", "\r\n", {""}},
        HeaderCase{"QuotedComma", "\"x,y\",z\r\n", {"\"x,y\"", "z"}},
        HeaderCase{"OnlyTheFirstLine", "h1,h2\r\nv1,v2,v3\r\n", {"h1", "h2"}},
        HeaderCase{"LaterLineWithoutLineEnd", "a,b\r\nno line end", {"a", "b"}}),
    caseName);

// A file refused when browsed leaves its panel as it was: box, path, list,
// keys and command line.
struct RefusedCase {
    const char* name;
    bool base;
    std::string contents;  // empty: the file does not exist
    const char* message;
};

using DialogControllerRefusedTest = WithCases<RefusedCase>;

TEST_P(DialogControllerRefusedTest, RefusedFileKeepsThePanelAsItWas) {
    const RefusedCase& c = GetParam();
    loadFiles("k,v\r\n", "k,w\r\n");
    pairKeys({0}, {0});
    const int box = c.base ? 0 : 1;
    const std::string oldPath = view.pathTexts[box];
    const std::string oldLine = view.commandLineText;
    view.files = {c.contents.empty() ? dir.path("missing.csv") : writeFile("bad.csv", c.contents)};
    if (c.base)
        controller->OnBaseBrowse();
    else
        controller->OnMasterBrowse();
    ASSERT_EQ(view.prompts.size(), 2u);
    EXPECT_EQ(view.prompts[1].text, c.message);
    EXPECT_EQ(view.prompts[1].caption, "TABWELD");
    EXPECT_EQ(view.prompts[1].icon, MessageIcon::Information);
    EXPECT_EQ(view.prompts[1].buttons, MessageButtons::Ok);
    EXPECT_EQ(view.pathTexts[box], oldPath);
    EXPECT_EQ(view.marks(c.base ? ColumnList::Base : ColumnList::Master),
              (std::vector<std::string>{"1", blankShown}));
    EXPECT_EQ(view.commandLineText, oldLine);
    EXPECT_TRUE(view.pathEnabled[box]);
    EXPECT_TRUE(view.otherFile[box].empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, DialogControllerRefusedTest,
    ::testing::Values(
        RefusedCase{"BaseNoLineEnd", true, "a,b,c", "ベースファイルがＣＳＶファイルではありません。"},
        RefusedCase{"MasterNoLineEnd", false, "a,b,c", "マスタファイルがＣＳＶファイルではありません。"},
        RefusedCase{"BaseLineTooLong", true, std::string(63999, 'a') + "\n",
                    "ベースファイルがＣＳＶファイルではありません。"},
        RefusedCase{"BaseZeroByte", true, std::string("a,\0b\r\n", 6),
                    "ベースファイルがＣＳＶファイルではありません。"},
        RefusedCase{"BaseMissing", true, "", "ベースファイルのオープンに失敗しました。"},
        RefusedCase{"MasterMissing", false, "", "マスタファイルのオープンに失敗しました。"}),
    caseName);

// A path typed on to a file that is refused, empty or not there keeps the
// lists of the file read before (so typing letter by letter works), and the
// lists say that they belong to that file.
TEST_F(DialogControllerTest, TypedRefusedFileStoresThePathAndMarksTheListsAsAnotherFiles) {
    loadFiles("k,v\r\n", "k,w\r\n");
    const std::string loaded = dir.path("base.csv");
    const std::string bad = writeFile("bad.csv", "no line end");
    controller->OnChangeBasePath(bad);
    EXPECT_EQ(view.takeTexts(), std::vector<std::string>{baseNotCsv});
    EXPECT_EQ(state().basePath, bad);
    EXPECT_EQ(view.rows[0].size(), 2u);
    EXPECT_NE(view.commandLineText.find("\"" + bad + "\""), std::string::npos);
    EXPECT_EQ(view.otherFile[0], loaded);
    EXPECT_TRUE(view.otherFile[1].empty());
    // Back to the file shown: the mark goes.
    controller->OnChangeBasePath(loaded);
    EXPECT_TRUE(view.otherFile[0].empty());
}

TEST_F(DialogControllerTest, EmptyFileTakesThePathButKeepsTheColumnsAndKeys) {
    loadFiles("a,b,c\r\n", "x,y\r\n");
    pairKeys({2}, {1});
    const std::string empty = writeFile("empty.csv", "");
    view.files = {empty};
    controller->OnBaseBrowse();
    EXPECT_EQ(view.prompts.size(), 1u);  // the file dialog
    EXPECT_EQ(view.pathTexts[0], empty);
    EXPECT_EQ(state().basePath, empty);
    EXPECT_EQ(view.marks(ColumnList::Base), (std::vector<std::string>{blankShown, blankShown, "1"}));
    EXPECT_EQ(view.rows[0][2].title, "c");
    EXPECT_TRUE(view.commandLineText.ends_with("\"(3)(2)\" \"[]\""));
    EXPECT_EQ(view.otherFile[0], dir.path("base.csv"));
}

TEST_F(DialogControllerTest, CancelledBrowseChangesNothingButRecomposes) {
    loadFiles("a\r\n", "b\r\n");
    const std::string line = view.commandLineText;
    view.commandLineText = "hand edit";
    view.files = {std::nullopt};
    controller->OnMasterBrowse();
    EXPECT_EQ(view.commandLineText, line);
    EXPECT_EQ(view.rows[1].size(), 1u);
    EXPECT_EQ(view.unscripted, 0);
    EXPECT_TRUE(view.pathEnabled[1]);
}

TEST_F(DialogControllerTest, OutputBrowseAcceptsAMissingFileAndReadsNothing) {
    const std::string out = dir.path("new out.csv");
    view.files = {out};
    controller->OnOutputBrowse();
    EXPECT_EQ(view.pathTexts[2], out);
    EXPECT_EQ(state().outputPath, out);
    EXPECT_FALSE(tabweld::testing::exists(out));
    EXPECT_EQ(view.commandLineText, "TABWELD \"\" \"\" \"" + out + "\" \"()()\" \"[]\"");
    EXPECT_FALSE(view.enabledDuringFileDialogs.back()[2]);
    EXPECT_TRUE(view.pathEnabled[2]);
}

TEST_F(DialogControllerTest, NewMasterFileReleasesEveryKeyAndKeepsTheOutputItems) {
    loadFiles("a,b,c\r\n", "x,y\r\n");
    pairKeys({0}, {1});
    addOutput(ColumnList::Base, {1});
    view.files = {writeFile("other.csv", "p,q,r,s\r\n")};
    controller->OnMasterBrowse();
    EXPECT_EQ(view.marks(ColumnList::Base), std::vector<std::string>(3, blankShown));
    EXPECT_EQ(view.marks(ColumnList::Master), std::vector<std::string>(4, blankShown));
    EXPECT_TRUE(state().baseKeyText.empty());
    EXPECT_TRUE(state().masterKeyText.empty());
    EXPECT_EQ(state().nextKeyNumber, 1);
    ASSERT_EQ(view.rows[2].size(), 1u);
    EXPECT_EQ(view.rows[2][0].mark, "B2");
    EXPECT_EQ(view.rows[2][0].title, "b");
    EXPECT_TRUE(view.commandLineText.ends_with("\"()()\" \"[B2]\""));
}

TEST_F(DialogControllerTest, RetypingTheSamePathReleasesEveryKey) {
    loadFiles("a,b\r\n", "x,y\r\n");
    pairKeys({1}, {0});
    const std::string path = dir.path("base.csv");
    controller->OnChangeBasePath("");
    controller->OnChangeBasePath(path);
    EXPECT_EQ(view.marks(ColumnList::Master), std::vector<std::string>(2, blankShown));
    EXPECT_NE(view.commandLineText.find("\"()()\""), std::string::npos);
}

TEST_F(DialogControllerTest, TypingLetterByLetterReadsOnlyReadableFiles) {
    const std::string full = writeFile("ab", "h1,h2\r\n");
    writeFile("a", "one\r\n");
    ::mkdir(dir.path("dir").c_str(), 0755);
    std::string typed;
    for (const char c : dir.path("a")) {
        typed += c;
        controller->OnChangeMasterPath(typed);
    }
    EXPECT_EQ(view.rows[1].at(0).title, "one");
    controller->OnChangeMasterPath(typed + "b");
    EXPECT_EQ(view.rows[1].size(), 2u);
    EXPECT_EQ(state().masterPath, full);
    // A directory and a missing file only store the text.
    controller->OnChangeMasterPath(dir.path("dir"));
    controller->OnChangeMasterPath(dir.path("nothing.csv"));
    EXPECT_EQ(view.rows[1].size(), 2u);
    EXPECT_EQ(state().masterPath, dir.path("nothing.csv"));
    EXPECT_EQ(view.otherFile[1], full);
    EXPECT_TRUE(view.prompts.empty());
}

using DialogControllerSelectTest = WithCases<ColumnList>;

TEST_P(DialogControllerSelectTest, SelectAllAndNone) {
    const ColumnList list = GetParam();
    loadFiles("a,b,c,d,e\r\n", "a,b,c,d,e\r\n");
    addOutput(ColumnList::Base, {0, 1, 2, 3, 4});
    view.select(list, {});
    const auto all = list == ColumnList::Base     ? &DialogController::OnBaseSelectAll
                     : list == ColumnList::Master ? &DialogController::OnMasterSelectAll
                                                  : &DialogController::OnOutputSelectAll;
    const auto none = list == ColumnList::Base     ? &DialogController::OnBaseSelectNone
                      : list == ColumnList::Master ? &DialogController::OnMasterSelectNone
                                                   : &DialogController::OnOutputSelectNone;
    ((*controller).*all)();
    EXPECT_EQ(view.keyboardFocus, list);
    EXPECT_EQ(view.selectedRows(list), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(view.focusMark[static_cast<int>(list)], 4);
    view.keyboardFocus.reset();
    ((*controller).*none)();
    EXPECT_TRUE(view.selectedRows(list).empty());
    EXPECT_EQ(view.focusMark[static_cast<int>(list)], -1);
    EXPECT_FALSE(view.keyboardFocus.has_value());
    EXPECT_TRUE(view.prompts.empty());
}

INSTANTIATE_TEST_SUITE_P(Lists, DialogControllerSelectTest,
                         ::testing::Values(ColumnList::Base, ColumnList::Master, ColumnList::Output));

TEST_F(DialogControllerTest, CodePage932TitleIsShownDecodedAndKeptAsBytes) {
    // "顧客,地域" in code page 932, and a UTF-8 title in the master file.
    loadFiles("\x8c\xda\x8b\x71,\x92\x6e\x88\xe6\r\n", "名前\r\n");
    EXPECT_EQ(view.rows[0][0].title, "顧客");
    EXPECT_EQ(view.rows[0][1].title, "地域");
    EXPECT_EQ(view.rows[1][0].title, "名前");
    EXPECT_EQ(state().baseColumns[0].title, "\x8c\xda\x8b\x71");
    addOutput(ColumnList::Base, {1});
    EXPECT_EQ(state().outputColumns[0].title, "\x92\x6e\x88\xe6");
    EXPECT_EQ(view.rows[2][0].title, "地域");
}

// A FIFO, socket or device is no CSV file: typed or chosen, it gets the
// panel's not-a-CSV message at once, without the dialog blocking in open()
// or taking a byte that the engine would then miss.
struct SpecialCase {
    const char* name;
    const char* kind;
    bool browse;
};

using DialogControllerSpecialFileTest = WithCases<SpecialCase>;

TEST_P(DialogControllerSpecialFileTest, SpecialFileIsRefusedWithoutBeingRead) {
    const std::string kind = GetParam().kind;
    loadFiles("k,v\r\n", "k,w\r\n");
    std::string path = dir.path("special");
    int keep = -1;
    if (kind.starts_with("fifo")) {
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        if (kind == "fifo with writer") {
            // Read-write, so the FIFO has a writer and holds its data.
            keep = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
            ASSERT_GE(keep, 0);
            ASSERT_EQ(::write(keep, "a,b\r\n", 5), 5);
        }
    } else if (kind == "device") {
        path = "/dev/null";
    } else {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        keep = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(::bind(keep, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    }
    if (GetParam().browse) {
        view.files = {path};
        controller->OnBaseBrowse();
        view.prompts.erase(view.prompts.begin());
    } else {
        controller->OnChangeBasePath(path);
    }
    EXPECT_EQ(view.takeTexts(), std::vector<std::string>{baseNotCsv});
    EXPECT_EQ(view.rows[0].at(1).title, "v");
    EXPECT_EQ(state().basePath, GetParam().browse ? dir.path("base.csv") : path);
    if (kind == "fifo with writer") {
        char left[16] = {};
        EXPECT_EQ(::read(keep, left, sizeof left), 5);
        EXPECT_EQ(std::string(left), "a,b\r\n");
    }
    if (keep >= 0) ::close(keep);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DialogControllerSpecialFileTest,
    ::testing::Values(SpecialCase{"FifoWithoutWriterTyped", "fifo without writer", false},
                      SpecialCase{"FifoWithoutWriterBrowsed", "fifo without writer", true},
                      SpecialCase{"FifoWithWriterTyped", "fifo with writer", false},
                      SpecialCase{"FifoWithWriterBrowsed", "fifo with writer", true},
                      SpecialCase{"DeviceTyped", "device", false},
                      SpecialCase{"DeviceBrowsed", "device", true},
                      SpecialCase{"SocketTyped", "socket", false},
                      SpecialCase{"SocketBrowsed", "socket", true}),
    caseName);

// A file whose name is not UTF-8 (named on Windows, or no encoding at all)
// is reached typed as it is shown or chosen with the browse button: the box
// shows it decoded, the dialog keeps and composes its own bytes.
struct EncodingCase {
    const char* name;
    std::string bytes;
    std::string shown;
    bool browse;
};

using DialogControllerEncodingTest = WithCases<EncodingCase>;

TEST_P(DialogControllerEncodingTest, FileNamedInAnyEncodingIsReached) {
    const EncodingCase& c = GetParam();
    const std::string folder = dir.path("\x83\x74/");  // フ in code page 932
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string path = folder + c.bytes;
    tabweld::testing::writeFile(path, "k,v\r\n");
    const std::string shownPath = dir.path("フ/") + c.shown;
    if (c.browse) {
        view.files = {path};
        controller->OnBaseBrowse();
        view.prompts.clear();
    } else {
        controller->OnChangeBasePath(shownPath);
    }
    EXPECT_TRUE(view.prompts.empty());
    EXPECT_EQ(view.rows[0].size(), 2u);
    EXPECT_EQ(state().basePath, path);
    EXPECT_EQ(view.pathTexts[0], c.browse ? shownPath : "");
    EXPECT_TRUE(view.commandLineText.starts_with("TABWELD \"" + shownPath + "\" "));
    EXPECT_TRUE(view.otherFile[0].empty());
    // The unedited line copied names the file by its own bytes.
    controller->OnCopyCommandLine();
    const bool utf8 = c.bytes == "ベース.csv";
    EXPECT_EQ(view.clipboard.find(path) != std::string::npos, utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Names, DialogControllerEncodingTest,
    ::testing::Values(
        EncodingCase{"CodePage932Typed", "\x83\x78\x81\x5B\x83\x58.csv", "ベース.csv", false},
        EncodingCase{"CodePage932Browsed", "\x83\x78\x81\x5B\x83\x58.csv", "ベース.csv", true},
        EncodingCase{"NoEncodingTyped", "\xFF\xFE.csv", "\uFFFD\uFFFD.csv", false},
        EncodingCase{"NoEncodingBrowsed", "\xFF\xFE.csv", "\uFFFD\uFFFD.csv", true}),
    caseName);

// The file dialog opens in the folder of the path in the panel's box, else
// in the folder a file was chosen from last (which the store keeps).
TEST_F(DialogControllerTest, BrowseStartsInTheBoxFolderElseTheLastOne) {
    const std::string sub = dir.path("sub\x83\x74/");
    ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
    controller->OnOutputBrowse();  // nothing kept yet: the current folder
    view.files = {sub + "new.csv"};
    controller->OnOutputBrowse();
    controller->OnChangeMasterPath(writeFile("m.csv", "a\r\n"));
    controller->OnMasterBrowse();
    controller->OnOutputBrowse();
    controller->OnBaseBrowse();
    std::vector<std::string> starts;
    for (const Prompt& prompt : view.prompts) starts.push_back(prompt.caption);
    EXPECT_EQ(starts, (std::vector<std::string>{"", "", dir.path(""), sub, sub}));
    EXPECT_EQ(folders.folder, sub);
}

// A header line that ends in a bare line feed loads (its last title keeps
// the line feed), and the user is told at once that the engine would read
// the whole file as one record.
struct LineFeedCase {
    bool base;
    bool browse;
};

using DialogControllerLineFeedTest = WithCases<LineFeedCase>;

TEST_P(DialogControllerLineFeedTest, HeaderEndingInABareLineFeedLoadsWithAWarning) {
    const LineFeedCase& c = GetParam();
    const std::string path = writeFile("lf.csv", "a,b,c\nx,y,z\n");
    if (c.browse) {
        view.files = {path};
        c.base ? controller->OnBaseBrowse() : controller->OnMasterBrowse();
        view.prompts.erase(view.prompts.begin());
    } else {
        c.base ? controller->OnChangeBasePath(path) : controller->OnChangeMasterPath(path);
    }
    const std::string file = c.base ? "ベースファイル" : "マスタファイル";
    ASSERT_EQ(view.prompts.size(), 1u);
    EXPECT_EQ(view.prompts[0].text,
              file + "の1行目はCR LFではなくLFだけで終わっています。\n"
                     "TABWELDはCR LFを行の区切りとして読むため、このファイルは全体が1件のデータとして読まれます。");
    EXPECT_EQ(view.prompts[0].icon, MessageIcon::Warning);
    EXPECT_EQ(view.rows[c.base ? 0 : 1], columnRows({"a", "b", "c\n"}));
    EXPECT_EQ(c.base ? state().basePath : state().masterPath, path);
}

// The warning comes once the dialog shows the file: its path in the command
// line, its columns no longer marked as another file's.
TEST_F(DialogControllerTest, LineFeedWarningComesOnceTheFileIsShown) {
    loadFiles("k,v\r\n", "k,w\r\n");
    controller->OnChangeMasterPath(dir.path("LF.CS"));
    ASSERT_FALSE(view.otherFile[1].empty());
    const std::string path = writeFile("LF.CSV", "a,b\n");
    controller->OnChangeMasterPath(path);
    ASSERT_EQ(view.prompts.size(), 1u);
    EXPECT_NE(view.prompts[0].commandLine.find("\"" + path + "\""), std::string::npos);
    EXPECT_EQ(view.prompts[0].otherFile[1], "");
}

INSTANTIATE_TEST_SUITE_P(Panels, DialogControllerLineFeedTest,
                         ::testing::Values(LineFeedCase{true, false}, LineFeedCase{true, true},
                                           LineFeedCase{false, false}, LineFeedCase{false, true}));

// A file dropped from a file manager becomes its panel's path as typing it
// would: the header is read, the path stored and composed; the name
// arrives as its own bytes.
using DialogControllerDropTest = WithCases<PathBox>;

TEST_P(DialogControllerDropTest, DroppedFileSetsThePathAsTypingWould) {
    const PathBox box = GetParam();
    const std::string path = writeFile("\x83\x78 x.csv", "a,b,c\r\n");  // ベ x.csv
    const std::string uris = "file://" + dir.path("%83%78%20x.csv") + "\r\nfile:///other.csv\r\n";
    ASSERT_TRUE(controller->acceptsDrop(box, uris));
    EXPECT_TRUE(controller->OnDropFiles(box, uris));
    EXPECT_TRUE(view.prompts.empty());
    const std::string* stored[] = {&state().basePath, &state().masterPath, &state().outputPath};
    for (int i = 0; i < 3; ++i) {
        const bool taken = i == static_cast<int>(box);
        EXPECT_EQ(*stored[i], taken ? path : "");
        EXPECT_EQ(view.pathTexts[i], taken ? dir.path("ベ x.csv") : "");
    }
    EXPECT_EQ(view.rows[0].size(), box == PathBox::Base ? 3u : 0u);
    EXPECT_EQ(view.rows[1].size(), box == PathBox::Master ? 3u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Boxes, DialogControllerDropTest,
                         ::testing::Values(PathBox::Base, PathBox::Master, PathBox::Output));

// Windows hands a drop's paths themselves: the first is taken as the URI
// list's first file is; an empty drop is refused.
TEST_F(DialogControllerTest, DroppedPathsTakeTheFirstAsTypingWould) {
    const std::string path = writeFile("b.csv", "a,b\r\n");
    EXPECT_FALSE(controller->OnDropPaths(PathBox::Master, {}));
    EXPECT_TRUE(controller->OnDropPaths(PathBox::Master, {path, writeFile("c.csv", "x\r\n")}));
    EXPECT_EQ(state().masterPath, path);
    EXPECT_EQ(view.pathTexts[1], path);
    EXPECT_EQ(view.rows[1].size(), 2u);
    EXPECT_TRUE(view.prompts.empty());
}

TEST_F(DialogControllerTest, DropsWithoutALocalFileOrOnABoxBeingBrowsedAreRefused) {
    EXPECT_FALSE(controller->acceptsDrop(PathBox::Base, "http://example.com/a.csv\r\n"));
    EXPECT_FALSE(controller->OnDropFiles(PathBox::Base, "# only a comment\r\n"));
    // While the base panel's file dialog is open, its box takes no drop;
    // the other boxes do.
    const std::string uri = "file://" + writeFile("a.csv", "a\r\n") + "\r\n";
    bool baseTakes = true;
    bool masterTakes = false;
    bool basePathTaken = true;
    view.duringFileDialog = [&] {
        baseTakes = controller->OnDropFiles(PathBox::Base, uri);
        basePathTaken = controller->OnDropPaths(PathBox::Base, {dir.path("a.csv")});
        masterTakes = controller->acceptsDrop(PathBox::Master, uri);
    };
    view.files = {std::nullopt};
    controller->OnBaseBrowse();
    EXPECT_FALSE(baseTakes);
    EXPECT_FALSE(basePathTaken);
    EXPECT_TRUE(masterTakes);
    EXPECT_TRUE(state().basePath.empty());
    EXPECT_TRUE(controller->acceptsDrop(PathBox::Base, uri));
}

}  // namespace
}  // namespace tabweld::gui::test
