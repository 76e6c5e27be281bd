// File panels and column lists: browsing and typing paths, reading header
// lines with their checks and messages, select all and none.
#include "dialog_driver.h"

#include <QDir>
#include <QSettings>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tabweld::gui;
using namespace tabweld::gui::test;

// Drives the dialog's file panels through DialogDriver and compares four places after each action:
// the path box, the column list, the stored state and the composed command line. File choices are
// scripted in d.prompts.files before the click that uses them, and messages are read back from
// d.prompts afterwards. Each test builds its own driver, so widgets and state start fresh, but
// QSettings outlives a driver, which the start folder test both guards against and relies on.
// Browsing and typing differ on a refused file: browsing keeps the old path, typing stores the new
// one.
class FilePanelsTest : public QObject {
    Q_OBJECT
private slots:
    // QTest runs the private slots in the order declared here. A slot ending in _data is not a
    // test itself: it fills the rows for the slot of the same name without the ending, so the two
    // names must be changed together.
    void headerLineBecomesColumns_data();
    void headerLineBecomesColumns();
    void refusedFileKeepsPanelAsItWas_data();
    void refusedFileKeepsPanelAsItWas();
    void typedRefusedFileStoresThePathAnyway();
    void emptyFileTakesPathButKeepsColumnsAndKeys();
    void cancelledBrowseChangesNothingButRecomposes();
    void outputBrowseAcceptsAMissingFileAndReadsNothing();
    void newMasterFileReleasesEveryKeyAndKeepsOutputItems();
    void retypingTheSamePathReleasesEveryKey();
    void typingLetterByLetterReadsOnlyReadableFiles();
    void selectAllAndNone_data();
    void selectAllAndNone();
    void selectNoneWithNothingSelectedDoesNothing();
    void headerTitleInCodePage932IsShownDecodedAndKeptAsBytes();
    void specialFileIsRefusedWithoutBeingRead_data();
    void specialFileIsRefusedWithoutBeingRead();
    void fileNamedInAnyEncodingIsReached_data();
    void fileNamedInAnyEncodingIsReached();
    void browseStartsInTheBoxFolderElseTheLastOne();
    void droppedFileSetsThePathAsTypingWould_data();
    void droppedFileSetsThePathAsTypingWould();
};

void FilePanelsTest::headerLineBecomesColumns_data() {
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("plain") << QByteArray("a,b,c\r\n") << QStringList{"a", "b", "c"};
    // A trailing comma opens one more column, so two commas make three titles, the last one empty.
    QTest::newRow("empty last column") << QByteArray("a,b,\r\n") << QStringList{"a", "b", ""};
    // An empty header line still counts as one column with an empty title, unlike a file of zero
    // bytes, which leaves the list alone.
    QTest::newRow("only CR LF") << QByteArray("\r\n") << QStringList{""};
    // The quotes protect the comma from splitting but stay part of the title.
    QTest::newRow("quoted comma") << QByteArray("\"x,y\",z\r\n") << QStringList{"\"x,y\"", "z"};
    // Only CR LF is taken off the end of the header. A lone line feed does end the line, but it
    // remains in the last title.
    QTest::newRow("bare line feed stays") << QByteArray("a,b,c\n") << QStringList{"a", "b", "c\n"};
    QTest::newRow("only the first line")
        << QByteArray("h1,h2\r\nv1,v2,v3\r\n") << QStringList{"h1", "h2"};
    // The demand for a line end applies to the first line alone. The same missing line end in the
    // first line gets the file refused, as the "no line end" rows further down show.
    QTest::newRow("later line without line end")
        << QByteArray("a,b\r\nno line end") << QStringList{"a", "b"};
}

void FilePanelsTest::headerLineBecomesColumns() {
    QFETCH(QByteArray, header);
    QFETCH(QStringList, titles);
    // Both input panels must treat a header alike. Each pass has a new driver, so nothing the base
    // panel loaded can satisfy the checks on the master panel.
    for (int which : {IDC_BASE_BROWSE, IDC_MASTER_BROWSE}) {
        DialogDriver d;
        const QString path = d.writeFile(QStringLiteral("in.csv"), header);
        d.prompts.files = {path};
        d.click(which);
        const int listId = which == IDC_BASE_BROWSE ? IDC_BASE_COLUMNS : IDC_MASTER_COLUMNS;
        const int editId = which == IDC_BASE_BROWSE ? IDC_BASE_PATH : IDC_MASTER_PATH;
        QCOMPARE(d.list(listId)->itemCount(), titles.size());
        // Cells are the number counted from 1, the key mark and the title: for "a,b,c" row 0 holds
        // "1", the blank mark and "a".
        for (int r = 0; r < titles.size(); ++r)
            QCOMPARE(d.row(listId, r), (QStringList{QString::number(r + 1), blankShown(), titles[r]}));
        QCOMPARE(d.edit(editId)->text(), path);
        QVERIFY(d.edit(editId)->isEnabled());
        const std::string& kept = which == IDC_BASE_BROWSE ? d.state().basePath : d.state().masterPath;
        QCOMPARE(QString::fromStdString(kept), path);
        QVERIFY(d.commandLine().contains("\"" + path + "\""));
        QVERIFY(d.prompts.shown.isEmpty());
        // Comparing the whole list also proves that one click opened one file dialog.
        QCOMPARE(d.prompts.fileFilters, QStringList{"すべてのファイル (*)"});
    }
}

void FilePanelsTest::refusedFileKeepsPanelAsItWas_data() {
    QTest::addColumn<bool>("base");
    QTest::addColumn<QByteArray>("contents");  // empty: the file does not exist
    QTest::addColumn<QString>("message");
    // 63999 letters and a line feed make 64000 bytes. The line does have an end, so this row can
    // only be refused for its length.
    const QByteArray longLine = QByteArray(63999, 'a') + "\n";
    QTest::newRow("base no line end") << true << QByteArray("a,b,c") << "ベースファイルがＣＳＶファイルではありません。";
    QTest::newRow("master no line end") << false << QByteArray("a,b,c") << "マスタファイルがＣＳＶファイルではありません。";
    QTest::newRow("base line too long") << true << longLine << "ベースファイルがＣＳＶファイルではありません。";
    // The length is given because the constructor would otherwise stop at the zero byte and keep
    // just "a,". The six bytes are a, comma, zero, b, CR and LF.
    QTest::newRow("base zero byte") << true << QByteArray("a,\0b\r\n", 6) << "ベースファイルがＣＳＶファイルではありません。";
    QTest::newRow("base missing") << true << QByteArray() << "ベースファイルのオープンに失敗しました。";
    QTest::newRow("master missing") << false << QByteArray() << "マスタファイルのオープンに失敗しました。";
}

// Loads two good files and sets a key pair first, so that the panel has a path, columns, marks and
// a command line to lose. The refused file must leave all of them as they were.
void FilePanelsTest::refusedFileKeepsPanelAsItWas() {
    QFETCH(bool, base);
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    DialogDriver d;
    d.loadFiles("k,v\r\n", "k,w\r\n");
    d.select(IDC_BASE_COLUMNS, {0});
    d.select(IDC_MASTER_COLUMNS, {0});
    d.click(IDC_KEY_SET);
    const int editId = base ? IDC_BASE_PATH : IDC_MASTER_PATH;
    const int listId = base ? IDC_BASE_COLUMNS : IDC_MASTER_COLUMNS;
    const QString oldPath = d.edit(editId)->text();
    const QString oldLine = d.commandLine();

    // Empty contents name a file that is never created. An existing file of zero bytes therefore
    // cannot be a row here and has a test of its own.
    const QString path = contents.isEmpty() ? d.dir.filePath(QStringLiteral("missing.csv"))
                                            : d.writeFile(QStringLiteral("bad.csv"), contents);
    d.prompts.files = {path};
    d.click(base ? IDC_BASE_BROWSE : IDC_MASTER_BROWSE);

    QCOMPARE(d.prompts.shown.size(), 1);
    QCOMPARE(d.prompts.shown[0].text, message);
    QCOMPARE(d.prompts.shown[0].caption, QStringLiteral("TABWELD"));
    QCOMPARE(d.prompts.shown[0].icon, MessageIcon::Information);
    QCOMPARE(d.prompts.shown[0].buttons, MessageButtons::Ok);
    QCOMPARE(d.edit(editId)->text(), oldPath);
    QCOMPARE(d.list(listId)->itemCount(), 2);
    // Key 1 is still on the first row, so the refusal neither reloaded the list nor released the
    // key.
    QCOMPARE(d.marks(listId), (QStringList{"1", blankShown()}));
    QCOMPARE(d.commandLine(), oldLine);
    QVERIFY(d.edit(editId)->isEnabled());
}

// A typed path is stored and composed even when its file is refused, so box, state and command
// line agree. The column list still shows the previous file, which means path and columns may
// belong to different files after this.
void FilePanelsTest::typedRefusedFileStoresThePathAnyway() {
    DialogDriver d;
    d.loadFiles("k,v\r\n", "k,w\r\n");
    const QString bad = d.writeFile(QStringLiteral("bad.csv"), "no line end");
    d.type(IDC_BASE_PATH, bad);
    QCOMPARE(d.prompts.takeTexts(), QStringList{"ベースファイルがＣＳＶファイルではありません。"});
    QCOMPARE(QString::fromStdString(d.state().basePath), bad);
    QCOMPARE(d.list(IDC_BASE_COLUMNS)->itemCount(), 2);
    QVERIFY(d.commandLine().contains("\"" + bad + "\""));
}

// A file of zero bytes is no error: its path is taken without a message. It has no header line to
// replace the columns with, so the old list and its key marks stay.
void FilePanelsTest::emptyFileTakesPathButKeepsColumnsAndKeys() {
    DialogDriver d;
    d.loadFiles("a,b,c\r\n", "x,y\r\n");
    d.select(IDC_BASE_COLUMNS, {2});
    d.select(IDC_MASTER_COLUMNS, {1});
    d.click(IDC_KEY_SET);
    const QString empty = d.writeFile(QStringLiteral("empty.csv"), QByteArray());
    d.prompts.files = {empty};
    d.click(IDC_BASE_BROWSE);
    QVERIFY(d.prompts.shown.isEmpty());
    QCOMPARE(d.edit(IDC_BASE_PATH)->text(), empty);
    QCOMPARE(QString::fromStdString(d.state().basePath), empty);
    QCOMPARE(d.marks(IDC_BASE_COLUMNS), (QStringList{blankShown(), blankShown(), "1"}));
    QCOMPARE(d.row(IDC_BASE_COLUMNS, 2)[2], QStringLiteral("c"));
    // Rows 2 and 1, counted from 0, are composed as columns 3 and 2, counted from 1.
    QVERIFY(d.commandLine().endsWith("\"(3)(2)\" \"[]\""));
}

void FilePanelsTest::cancelledBrowseChangesNothingButRecomposes() {
    DialogDriver d;
    d.loadFiles("a\r\n", "b\r\n");
    const QString line = d.commandLine();
    QPlainTextEdit* box = qobject_cast<QPlainTextEdit*>(d.control(IDC_COMMAND_LINE));
    // The hand edit makes the recomposing visible. Without it the final comparison would also hold
    // if the click had done nothing.
    box->setPlainText(QStringLiteral("hand edit"));
    // An empty optional stands for the file dialog being cancelled.
    d.prompts.files = {std::nullopt};
    d.click(IDC_MASTER_BROWSE);
    QCOMPARE(d.commandLine(), line);
    QCOMPARE(d.list(IDC_MASTER_COLUMNS)->itemCount(), 1);
    QCOMPARE(d.prompts.unscripted, 0);
}

void FilePanelsTest::outputBrowseAcceptsAMissingFileAndReadsNothing() {
    DialogDriver d;
    const QString out = d.dir.filePath(QStringLiteral("new out.csv"));
    d.prompts.files = {out};
    d.click(IDC_OUTPUT_BROWSE);
    QCOMPARE(d.edit(IDC_OUTPUT_PATH)->text(), out);
    QCOMPARE(QString::fromStdString(d.state().outputPath), out);
    // Choosing an output path must not create the file, because the run asks before overwriting
    // whatever exists there.
    QVERIFY(!QFile::exists(out));
    // This is the composed line at its barest: unset paths become empty quoted arguments, no keys
    // become ()() and no output columns become [].
    QCOMPARE(d.commandLine(), "TABWELD \"\" \"\" \"" + out + "\" \"()()\" \"[]\"");
}

// A key pairs a base column with a master column, so replacing one file releases the keys on both
// sides. Output items are kept as they are, and numbering of keys starts again at 1.
void FilePanelsTest::newMasterFileReleasesEveryKeyAndKeepsOutputItems() {
    DialogDriver d;
    d.loadFiles("a,b,c\r\n", "x,y\r\n");
    d.select(IDC_BASE_COLUMNS, {0});
    d.select(IDC_MASTER_COLUMNS, {1});
    d.click(IDC_KEY_SET);
    d.select(IDC_BASE_COLUMNS, {1});
    d.click(IDC_BASE_TO_OUTPUT);
    const QString other = d.writeFile(QStringLiteral("other.csv"), "p,q,r,s\r\n");
    d.prompts.files = {other};
    d.click(IDC_MASTER_BROWSE);
    // The base list keeps its three rows and loses only its mark, although the master file was the
    // one replaced.
    QCOMPARE(d.marks(IDC_BASE_COLUMNS), QStringList(3, blankShown()));
    QCOMPARE(d.marks(IDC_MASTER_COLUMNS), QStringList(4, blankShown()));
    QVERIFY(d.state().baseKeySpec.empty());
    QVERIFY(d.state().masterKeySpec.empty());
    QCOMPARE(d.state().nextKeyNumber, 1);
    // B2 is the second base column, row 1 in the selection above.
    QCOMPARE(d.row(IDC_OUTPUT_COLUMNS, 0), (QStringList{"1", "B2", "b"}));
    QVERIFY(d.commandLine().endsWith("\"()()\" \"[B2]\""));
}

void FilePanelsTest::retypingTheSamePathReleasesEveryKey() {
    DialogDriver d;
    d.loadFiles("a,b\r\n", "x,y\r\n");
    d.select(IDC_BASE_COLUMNS, {1});
    d.select(IDC_MASTER_COLUMNS, {0});
    d.click(IDC_KEY_SET);
    const QString path = d.edit(IDC_BASE_PATH)->text();
    // The box is emptied first so that entering the path is a real change of its text. Having the
    // same path as before does not bring the keys back.
    d.type(IDC_BASE_PATH, QString());
    d.type(IDC_BASE_PATH, path);
    // The marks checked are those of the other panel, whose file was not touched.
    QCOMPARE(d.marks(IDC_MASTER_COLUMNS), QStringList(2, blankShown()));
    QVERIFY(d.commandLine().contains("\"()()\""));
}

// The box passes through many unfinished paths while a user types. Each one that names a readable
// file is loaded, while the others are stored without a message.
void FilePanelsTest::typingLetterByLetterReadsOnlyReadableFiles() {
    DialogDriver d;
    // One file name is the beginning of the other, so two successive letters each complete a
    // readable path: "a" gives one column, then "ab" gives two.
    const QString full = d.writeFile(QStringLiteral("ab"), "h1,h2\r\n");
    d.writeFile(QStringLiteral("a"), "one\r\n");
    QDir(d.dir.path()).mkdir(QStringLiteral("dir"));
    QLineEdit* edit = d.edit(IDC_MASTER_PATH);
    edit->setFocus();
    // The early letters already name directories, starting with the root, and later ones name
    // nothing. The check for no messages at the end covers all these steps.
    QTest::keyClicks(edit, d.dir.path() + "/a");
    QCOMPARE(d.row(IDC_MASTER_COLUMNS, 0)[2], QStringLiteral("one"));
    QTest::keyClicks(edit, QStringLiteral("b"));
    QCOMPARE(d.list(IDC_MASTER_COLUMNS)->itemCount(), 2);
    QCOMPARE(QString::fromStdString(d.state().masterPath), full);
    // A directory and a missing file only store the text.
    d.type(IDC_MASTER_PATH, d.dir.filePath(QStringLiteral("dir")));
    d.type(IDC_MASTER_PATH, d.dir.filePath(QStringLiteral("nothing.csv")));
    // The two columns of "ab" are still listed, although the stored path has moved on to a missing
    // file.
    QCOMPARE(d.list(IDC_MASTER_COLUMNS)->itemCount(), 2);
    QCOMPARE(QString::fromStdString(d.state().masterPath), d.dir.filePath(QStringLiteral("nothing.csv")));
    QVERIFY(d.prompts.shown.isEmpty());
}

void FilePanelsTest::selectAllAndNone_data() {
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("all");
    QTest::addColumn<int>("none");
    // The casts give each cell exactly the int type its column was declared with, which QTest
    // insists on.
    QTest::newRow("base") << int(IDC_BASE_COLUMNS) << int(IDC_BASE_SELECT_ALL) << int(IDC_BASE_SELECT_NONE);
    QTest::newRow("master") << int(IDC_MASTER_COLUMNS) << int(IDC_MASTER_SELECT_ALL) << int(IDC_MASTER_SELECT_NONE);
    QTest::newRow("output") << int(IDC_OUTPUT_COLUMNS) << int(IDC_OUTPUT_SELECT_ALL) << int(IDC_OUTPUT_SELECT_NONE);
}

void FilePanelsTest::selectAllAndNone() {
    QFETCH(int, list);
    QFETCH(int, all);
    QFETCH(int, none);
    DialogDriver d;
    // Five columns on each side, and the five base columns sent to the output list, let the same
    // checks serve all three lists.
    d.loadFiles("a,b,c,d,e\r\n", "a,b,c,d,e\r\n");
    d.select(IDC_BASE_COLUMNS, {0, 1, 2, 3, 4});
    d.click(IDC_BASE_TO_OUTPUT);
    d.dialog->show();
    // QApplication reports a focus widget only while one of its windows is active, so the focus
    // checks below depend on this wait.
    QVERIFY(QTest::qWaitForWindowActive(d.dialog.get()));
    d.edit(IDC_BASE_PATH)->setFocus();
    ColumnListView* view = d.list(list);
    // Drops any selection left from filling the output list, so the count of five can come only
    // from the button.
    view->clearSelection();

    d.click(all);
    QCOMPARE(QApplication::focusWidget(), view);
    QCOMPARE(view->selectedCount(), 5);
    for (int r = 0; r < 4; ++r) QCOMPARE(view->itemState(r), LVIS_SELECTED);
    // Selecting all also puts the focus mark on the last row, and on that row alone.
    QCOMPARE(view->itemState(4), LVIS_SELECTED | LVIS_FOCUSED);

    // Focus is moved away from the list to show that selecting none, unlike selecting all, does
    // not pull it back.
    d.edit(IDC_OUTPUT_PATH)->setFocus();
    d.click(none);
    QCOMPARE(view->selectedCount(), 0);
    // State 0 means that the focus mark has gone as well as the selection.
    for (int r = 0; r < 5; ++r) QCOMPARE(view->itemState(r), 0u);
    QCOMPARE(QApplication::focusWidget(), d.control(IDC_OUTPUT_PATH));
}

// With no row selected the button returns without touching the list. The focus mark therefore
// survives here, while the same button clears it when there is a selection.
void FilePanelsTest::selectNoneWithNothingSelectedDoesNothing() {
    DialogDriver d;
    d.loadFiles("a,b\r\n", "x\r\n");
    d.list(IDC_BASE_COLUMNS)->setItemState(1, LVIS_FOCUSED, LVIS_FOCUSED);
    d.click(IDC_BASE_SELECT_NONE);
    QCOMPARE(d.list(IDC_BASE_COLUMNS)->itemState(1), LVIS_FOCUSED);
    QVERIFY(d.prompts.shown.isEmpty());
}

void FilePanelsTest::headerTitleInCodePage932IsShownDecodedAndKeptAsBytes() {
    DialogDriver d;
    // "顧客,地域" in code page 932, and a UTF-8 title in the master file.
    const QByteArray sjis("\x8c\xda\x8b\x71,\x92\x6e\x88\xe6\r\n");
    d.loadFiles(sjis, "名前\r\n");
    QCOMPARE(d.row(IDC_BASE_COLUMNS, 0)[2], QStringLiteral("顧客"));
    QCOMPARE(d.row(IDC_BASE_COLUMNS, 1)[2], QStringLiteral("地域"));
    QCOMPARE(d.row(IDC_MASTER_COLUMNS, 0)[2], QStringLiteral("名前"));
    // The state holds the four original bytes, not the two decoded characters. Sending a column to
    // the output list copies those bytes too, so decoding is for display alone.
    QCOMPARE(d.state().baseColumns[0].title, std::string("\x8c\xda\x8b\x71"));
    d.select(IDC_BASE_COLUMNS, {1});
    d.click(IDC_BASE_TO_OUTPUT);
    QCOMPARE(d.state().outputColumns[0].title, std::string("\x92\x6e\x88\xe6"));
    QCOMPARE(d.row(IDC_OUTPUT_COLUMNS, 0)[2], QStringLiteral("地域"));
}

// A FIFO, socket or device is no CSV file: typed or chosen, it gets the
// panel's not-a-CSV message at once, without the dialog blocking in open()
// or taking a byte that the engine would then miss.
void FilePanelsTest::specialFileIsRefusedWithoutBeingRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("browse");
    // Four kinds, each typed and browsed, make eight rows.
    for (const char* kind : {"fifo without writer", "fifo with writer", "device", "socket"}) {
        QTest::addRow("%s, typed", kind) << QString::fromLatin1(kind) << false;
        QTest::addRow("%s, browsed", kind) << QString::fromLatin1(kind) << true;
    }
}

void FilePanelsTest::specialFileIsRefusedWithoutBeingRead() {
    QFETCH(QString, kind);
    QFETCH(bool, browse);
    DialogDriver d;
    d.loadFiles("k,v\r\n", "k,w\r\n");
    QString path = d.dir.filePath(QStringLiteral("special"));
    SocketFile socket;
    // Stays -1 unless a FIFO with a writer is made, and so decides whether the leftover data is
    // checked at the end.
    int writer = -1;
    if (kind.startsWith(QStringLiteral("fifo"))) {
        // Creating a FIFO does not open it. With no writer, an ordinary blocking open for reading
        // would hang the dialog and the test with it.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (kind.endsWith(QStringLiteral("with writer"))) {
            // Read-write, so the FIFO has a writer and holds its data.
            writer = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
            QVERIFY(writer >= 0);
            // These five bytes wait in the FIFO. If the dialog read even one, the read at the end
            // would come up short.
            QCOMPARE(::write(writer, "a,b\r\n", 5), 5);
        }
    } else if (kind == QStringLiteral("device")) {
        path = QStringLiteral("/dev/null");
    } else {
        QVERIFY(socket.create(path));
    }

    if (browse) {
        d.prompts.files = {path};
        d.click(IDC_BASE_BROWSE);
    } else {
        d.type(IDC_BASE_PATH, path);
    }
    QCOMPARE(d.prompts.takeTexts(), QStringList{"ベースファイルがＣＳＶファイルではありません。"});
    QCOMPARE(d.row(IDC_BASE_COLUMNS, 1)[2], QStringLiteral("v"));
    // The refusal treats the path by its route: browsing leaves the loaded base.csv in place,
    // typing stores the special file's path.
    QCOMPARE(QString::fromStdString(d.state().basePath),
             browse ? d.dir.filePath(QStringLiteral("base.csv")) : path);
    if (writer >= 0) {
        char left[16] = {};
        // All five bytes must still be there. The descriptor is non-blocking, so an emptied FIFO
        // would fail this comparison instead of hanging, and the zeroed buffer ends the text after
        // the fifth byte.
        QCOMPARE(::read(writer, left, sizeof left), 5);
        QCOMPARE(QByteArray(left), QByteArray("a,b\r\n"));
        ::close(writer);
    }
}

// A file whose name is not UTF-8 (named on Windows, or no encoding at all)
// is reached typed as it is shown or chosen with the browse button: the
// box shows it decoded, the dialog keeps and composes its own bytes.
void FilePanelsTest::fileNamedInAnyEncodingIsReached_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("browse");
    const QByteArray cp932 = "\x83\x78\x81\x5B\x83\x58.csv";  // ベース.csv
    const QByteArray noEncoding = "\xFF\xFE.csv";
    for (bool browse : {false, true}) {
        const char* route = browse ? "browsed" : "typed";
        QTest::addRow("code page 932, %s", route) << cp932 << QStringLiteral("ベース.csv") << browse;
        // Each undecodable byte is shown as one U+FFFD. Encoding those two characters again does
        // not give FF FE, so a typed path cannot reach this file by conversion alone.
        QTest::addRow("no encoding, %s", route)
            << noEncoding << QStringLiteral("\uFFFD\uFFFD.csv") << browse;
    }
}

void FilePanelsTest::fileNamedInAnyEncodingIsReached() {
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    QFETCH(bool, browse);
    DialogDriver d;
    // The folder name is not UTF-8 either, so a typed path has to be resolved at more than its
    // last part.
    const QByteArray folder = QFile::encodeName(d.dir.path()) + "/\x83\x74/";  // フ
    // The folder and file are made with POSIX calls, which take the bytes unchanged. A QString
    // path would have to be encoded first.
    QVERIFY(::mkdir(folder.constData(), 0700) == 0);
    const QByteArray path = folder + name;
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "k,v\r\n", 5), 5);
    ::close(fd);
    const QString shownPath = d.dir.path() + QStringLiteral("/フ/") + shown;

    if (browse) {
        d.prompts.files = {path};
        d.click(IDC_BASE_BROWSE);
    } else {
        d.type(IDC_BASE_PATH, shownPath);
    }
    QVERIFY(d.prompts.shown.isEmpty());
    QCOMPARE(d.list(IDC_BASE_COLUMNS)->itemCount(), 2);
    // The state has the name's own bytes, while the path box and the command line box show the
    // decoded text.
    QCOMPARE(QByteArray::fromStdString(d.state().basePath), path);
    QCOMPARE(d.edit(IDC_BASE_PATH)->text(), shownPath);
    QVERIFY(d.commandLine().startsWith("TABWELD \"" + shownPath + "\" "));
}

// The file dialog opens in the folder of the path in the panel's box, else
// in the folder a file was chosen from last, also in a later run.
void FilePanelsTest::browseStartsInTheBoxFolderElseTheLastOne() {
    // The last folder is kept in the settings, so a choice made by an earlier test or run would
    // otherwise spoil the expected empty start folder.
    QSettings().clear();
    // The folder to be remembered has its own temporary root, because it must still exist after
    // the first driver and its files are gone.
    QTemporaryDir root;
    const QByteArray sub = QFile::encodeName(root.path()) + "/sub\x83\x74/";
    QVERIFY(::mkdir(sub.constData(), 0700) == 0);
    {
        DialogDriver d;
        d.click(IDC_OUTPUT_BROWSE);  // nothing remembered yet: the current folder
        d.prompts.files = {sub + "new.csv"};
        d.click(IDC_OUTPUT_BROWSE);
        const QString other = d.writeFile(QStringLiteral("m.csv"), "a\r\n");
        // Typing a path sets the start folder for this panel's own browse button but is not
        // remembered as the last folder chosen from.
        d.type(IDC_MASTER_PATH, other);
        d.click(IDC_MASTER_BROWSE);
        d.click(IDC_OUTPUT_BROWSE);
        d.click(IDC_BASE_BROWSE);
        // In click order: the first two output clicks have nothing to go by; the master box holds
        // a path in the driver's folder; the output box now holds one in sub; the base box is
        // empty and falls back to sub, the last folder chosen from.
        QCOMPARE(d.prompts.fileDirectories,
                 (QList<QByteArray>{"", "", QFile::encodeName(d.dir.path()) + '/', sub, sub}));
    }
    // The first dialog has been destroyed, so sub can reach this one only through what was saved.
    DialogDriver later;
    later.click(IDC_BASE_BROWSE);
    QCOMPARE(later.prompts.fileDirectories, QList<QByteArray>{sub});
}

// A file dropped from a file manager on a path box or anywhere on its panel
// becomes that panel's path as typing it would: the header is read, the
// path stored and composed. The name arrives as its own bytes.
void FilePanelsTest::droppedFileSetsThePathAsTypingWould_data() {
    QTest::addColumn<int>("onto");
    QTest::addColumn<int>("panel");  // the path box that takes it; 0: none
    QTest::newRow("base path box") << int(IDC_BASE_PATH) << int(IDC_BASE_PATH);
    QTest::newRow("base column list") << int(IDC_BASE_COLUMNS) << int(IDC_BASE_PATH);
    // A button inside a panel takes the drop for its panel, so the target need not be a path box
    // or list.
    QTest::newRow("master select all") << int(IDC_MASTER_SELECT_ALL) << int(IDC_MASTER_PATH);
    QTest::newRow("output path box") << int(IDC_OUTPUT_PATH) << int(IDC_OUTPUT_PATH);
    QTest::newRow("output list") << int(IDC_OUTPUT_COLUMNS) << int(IDC_OUTPUT_PATH);
    QTest::newRow("key buttons, no panel") << int(IDC_KEY_SET) << 0;
    QTest::newRow("run button, no panel") << int(IDC_RUN) << 0;
}

void FilePanelsTest::droppedFileSetsThePathAsTypingWould() {
    QFETCH(int, onto);
    QFETCH(int, panel);
    DialogDriver d;
    d.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.dialog.get()));
    // The name has bytes that are not UTF-8 and a blank, so it survives only if the percent
    // encoding is undone to bytes and not to text.
    const QByteArray path = QFile::encodeName(d.dir.path()) + "/\x83\x78 x.csv";  // ベ x.csv
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "a,b,c\r\n", 7), 7);
    ::close(fd);
    // Slashes are left as they are, and the name becomes %83x%20x.csv, since byte 78 is a plain x.
    // The list holds a second file, which must be ignored: only the first becomes the path.
    const QByteArray uri = "file://" + path.toPercentEncoding("/") + "\r\nfile:///other.csv\r\n";

    // A drop outside the panels must be refused, not accepted and then ignored.
    QCOMPARE(d.drop(d.control(onto), uri), panel != 0);
    QVERIFY(d.prompts.shown.isEmpty());
    // The two arrays run in the same order, so one index pairs a stored path with its box. With
    // panel 0 no box matches, and all three must stay empty.
    const std::string* stored[] = {&d.state().basePath, &d.state().masterPath, &d.state().outputPath};
    const int boxes[] = {IDC_BASE_PATH, IDC_MASTER_PATH, IDC_OUTPUT_PATH};
    for (int i = 0; i < 3; ++i) {
        const bool taken = boxes[i] == panel;
        QCOMPARE(QByteArray::fromStdString(*stored[i]), taken ? path : QByteArray());
        QCOMPARE(d.edit(boxes[i])->text(),
                 taken ? d.dir.path() + QStringLiteral("/ベ x.csv") : QString());
    }
    // The three columns of the header appear only in the panel dropped on. A drop on the output
    // panel stores the path and reads nothing, so both lists stay empty.
    QCOMPARE(d.list(IDC_BASE_COLUMNS)->itemCount(), panel == IDC_BASE_PATH ? 3 : 0);
    QCOMPARE(d.list(IDC_MASTER_COLUMNS)->itemCount(), panel == IDC_MASTER_PATH ? 3 : 0);
}

// Supplies main with an application object and runs the slots. The moc file is included after it
// because a class with Q_OBJECT defined in a .cpp file needs its generated code in the same
// translation unit.
QTEST_MAIN(FilePanelsTest)
#include "tst_file_panels.moc"
