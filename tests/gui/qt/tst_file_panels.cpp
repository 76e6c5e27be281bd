// File panels as widgets: a path typed into a box reaches the controller
// key by key, a path the dialog sets shows decoded and stands for its own
// bytes, select all and none move the focus as list views do, the folder
// last browsed is kept between runs (QSettings), and a file dropped on a
// panel lands in that panel's box.
#include "dialog_driver.h"
#include "settings_folder_store.h"

#include <QDir>
#include <QSettings>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tabweld::gui;
using namespace tabweld::gui::test;

class FilePanelsTest : public QObject {
    Q_OBJECT
private slots:
    void typingLetterByLetterReadsOnlyReadableFiles();
    void selectAllAndNone_data();
    void selectAllAndNone();
    void selectNoneWithNothingSelectedDoesNothing();
    void fileNamedInAnyEncodingIsReached_data();
    void fileNamedInAnyEncodingIsReached();
    void browseStartsInTheBoxFolderElseTheLastOne();
    void droppedFileSetsThePathAsTypingWould_data();
    void droppedFileSetsThePathAsTypingWould();
};

void FilePanelsTest::typingLetterByLetterReadsOnlyReadableFiles() {
    DialogDriver d;
    const QString full = d.writeFile(QStringLiteral("ab"), "h1,h2\r\n");
    d.writeFile(QStringLiteral("a"), "one\r\n");
    QDir(d.dir.path()).mkdir(QStringLiteral("dir"));
    QLineEdit* edit = d.edit(IDC_MASTER_PATH);
    edit->setFocus();
    QTest::keyClicks(edit, d.dir.path() + "/a");
    QCOMPARE(d.row(IDC_MASTER_COLUMNS, 0)[2], QStringLiteral("one"));
    QTest::keyClicks(edit, QStringLiteral("b"));
    QCOMPARE(d.list(IDC_MASTER_COLUMNS)->itemCount(), 2);
    QCOMPARE(QString::fromStdString(d.state().masterPath), full);
    QVERIFY(d.commandLine().contains("\"" + full + "\""));
    // A directory and a missing file only store the text.
    d.type(IDC_MASTER_PATH, d.dir.filePath(QStringLiteral("dir")));
    d.type(IDC_MASTER_PATH, d.dir.filePath(QStringLiteral("nothing.csv")));
    QCOMPARE(d.list(IDC_MASTER_COLUMNS)->itemCount(), 2);
    QCOMPARE(QString::fromStdString(d.state().masterPath), d.dir.filePath(QStringLiteral("nothing.csv")));
    QVERIFY(d.prompts.shown.isEmpty());
}

void FilePanelsTest::selectAllAndNone_data() {
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("all");
    QTest::addColumn<int>("none");
    QTest::newRow("base") << int(IDC_BASE_COLUMNS) << int(IDC_BASE_SELECT_ALL) << int(IDC_BASE_SELECT_NONE);
    QTest::newRow("master") << int(IDC_MASTER_COLUMNS) << int(IDC_MASTER_SELECT_ALL) << int(IDC_MASTER_SELECT_NONE);
    QTest::newRow("output") << int(IDC_OUTPUT_COLUMNS) << int(IDC_OUTPUT_SELECT_ALL) << int(IDC_OUTPUT_SELECT_NONE);
}

void FilePanelsTest::selectAllAndNone() {
    QFETCH(int, list);
    QFETCH(int, all);
    QFETCH(int, none);
    DialogDriver d;
    d.loadFiles("a,b,c,d,e\r\n", "a,b,c,d,e\r\n");
    d.select(IDC_BASE_COLUMNS, {0, 1, 2, 3, 4});
    d.click(IDC_BASE_TO_OUTPUT);
    d.dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(d.dialog.get()));
    d.edit(IDC_BASE_PATH)->setFocus();
    ColumnListView* view = d.list(list);
    view->clearSelection();

    d.click(all);
    QCOMPARE(QApplication::focusWidget(), view);
    QCOMPARE(view->selectedCount(), 5);
    for (int r = 0; r < 4; ++r) QCOMPARE(view->itemState(r), LVIS_SELECTED);
    QCOMPARE(view->itemState(4), LVIS_SELECTED | LVIS_FOCUSED);

    d.edit(IDC_OUTPUT_PATH)->setFocus();
    d.click(none);
    QCOMPARE(view->selectedCount(), 0);
    for (int r = 0; r < 5; ++r) QCOMPARE(view->itemState(r), 0u);
    QCOMPARE(QApplication::focusWidget(), d.control(IDC_OUTPUT_PATH));
}

void FilePanelsTest::selectNoneWithNothingSelectedDoesNothing() {
    DialogDriver d;
    d.loadFiles("a,b\r\n", "x\r\n");
    d.list(IDC_BASE_COLUMNS)->setItemState(1, LVIS_FOCUSED, LVIS_FOCUSED);
    d.click(IDC_BASE_SELECT_NONE);
    QCOMPARE(d.list(IDC_BASE_COLUMNS)->itemState(1), LVIS_FOCUSED);
    QVERIFY(d.prompts.shown.isEmpty());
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
        QTest::addRow("no encoding, %s", route)
            << noEncoding << QStringLiteral("\uFFFD\uFFFD.csv") << browse;
    }
}

void FilePanelsTest::fileNamedInAnyEncodingIsReached() {
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    QFETCH(bool, browse);
    DialogDriver d;
    const QByteArray folder = QFile::encodeName(d.dir.path()) + "/\x83\x74/";  // フ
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
    QCOMPARE(QByteArray::fromStdString(d.state().basePath), path);
    QCOMPARE(d.edit(IDC_BASE_PATH)->text(), shownPath);
    QVERIFY(d.commandLine().startsWith("TABWELD \"" + shownPath + "\" "));
}

// The file dialog opens in the folder of the path in the panel's box, else
// in the folder a file was chosen from last, also in a later run: the
// folder is kept in the program's settings.
void FilePanelsTest::browseStartsInTheBoxFolderElseTheLastOne() {
    QSettings().clear();
    QTemporaryDir root;
    const QByteArray sub = QFile::encodeName(root.path()) + "/sub\x83\x74/";
    QVERIFY(::mkdir(sub.constData(), 0700) == 0);
    SettingsFolderStore settings;
    {
        DialogDriver d(QString(), &settings);
        d.click(IDC_OUTPUT_BROWSE);  // nothing remembered yet: the current folder
        d.prompts.files = {sub + "new.csv"};
        d.click(IDC_OUTPUT_BROWSE);
        const QString other = d.writeFile(QStringLiteral("m.csv"), "a\r\n");
        d.type(IDC_MASTER_PATH, other);
        d.click(IDC_MASTER_BROWSE);
        d.click(IDC_OUTPUT_BROWSE);
        d.click(IDC_BASE_BROWSE);
        QCOMPARE(d.prompts.fileDirectories,
                 (QList<QByteArray>{"", "", QFile::encodeName(d.dir.path()) + '/', sub, sub}));
    }
    SettingsFolderStore laterSettings;
    DialogDriver later(QString(), &laterSettings);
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
    const QByteArray path = QFile::encodeName(d.dir.path()) + "/\x83\x78 x.csv";  // ベ x.csv
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "a,b,c\r\n", 7), 7);
    ::close(fd);
    const QByteArray uri = "file://" + path.toPercentEncoding("/") + "\r\nfile:///other.csv\r\n";

    QCOMPARE(d.drop(d.control(onto), uri), panel != 0);
    QVERIFY(d.prompts.shown.isEmpty());
    const std::string* stored[] = {&d.state().basePath, &d.state().masterPath, &d.state().outputPath};
    const int boxes[] = {IDC_BASE_PATH, IDC_MASTER_PATH, IDC_OUTPUT_PATH};
    for (int i = 0; i < 3; ++i) {
        const bool taken = boxes[i] == panel;
        QCOMPARE(QByteArray::fromStdString(*stored[i]), taken ? path : QByteArray());
        QCOMPARE(d.edit(boxes[i])->text(),
                 taken ? d.dir.path() + QStringLiteral("/ベ x.csv") : QString());
    }
    QCOMPARE(d.list(IDC_BASE_COLUMNS)->itemCount(), panel == IDC_BASE_PATH ? 3 : 0);
    QCOMPARE(d.list(IDC_MASTER_COLUMNS)->itemCount(), panel == IDC_MASTER_PATH ? 3 : 0);
}

QTEST_MAIN(FilePanelsTest)
#include "tst_file_panels.moc"
