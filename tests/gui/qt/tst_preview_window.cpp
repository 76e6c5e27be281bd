// The preview window of the Qt front end, driven through the main dialog's
// controls: with the real TABWELD next to the dialog program, the sample
// files' preview appears once the command is complete (headings, cells,
// counts) and follows the keys and the option, the hint coming for a key
// pair that matches nothing; with a stand-in engine that waits for the
// test's file, the running state, 中止 ending the engine and 更新 making it
// again. Every wait is bounded by a generous timeout.
#include "dialog_driver.h"

#include "preview_window.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QtTest>

using namespace tabweld::gui;
using namespace tabweld::gui::test;

namespace {

// A stand-in engine: waits (a minute at most) until the file "go" appears
// next to it, then writes two records to its output file (its third
// argument) and prints the three counts.
const QByteArray standInEngine =
    "#!/bin/sh\n"
    "i=0\n"
    "while [ ! -e \"$(dirname \"$0\")/go\" ]; do\n"
    "  i=$((i+1)); [ $i -gt 1200 ] && { printf 'no go'; exit 1; }; sleep 0.05\n"
    "done\n"
    "printf 'code,name\\r\\nA01,\"pen\\nred\"\\r\\n' > \"$3\"\n"
    "printf 'in [00000002]\\nmaster [00000001]\\nout [00000002]\\n'\n";

QStringList headings(const QTableWidget* table) {
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c) texts << table->horizontalHeaderItem(c)->text();
    return texts;
}

QStringList rowTexts(const QTableWidget* table, int row) {
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c) texts << table->item(row, c)->text();
    return texts;
}

}  // namespace

class PreviewWindowTest : public QObject {
    Q_OBJECT
private slots:
    void samplePreviewFollowsTheKeysAndTheOption();
    void runningPreviewIsStoppedAndMadeAgain();
    void closedWindowComesBackFromTheMenu();
};

// The window opens by itself once the command is complete, fully on the
// screen, and shows the samples' inner join; a key pair that matches
// nothing brings the hint; the left join adds the record without a match.
void PreviewWindowTest::samplePreviewFollowsTheKeysAndTheOption() {
    DialogDriver d(QStringLiteral(TABWELDGUI_PATH));
    d.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.dialog.get()));
    PreviewWindow* window = d.dialog->previewWindow();
    QVERIFY(!window->isVisible());
    d.type(IDC_BASE_PATH, QStringLiteral(EXAMPLES_DIR "/BASE.CSV"));
    d.type(IDC_MASTER_PATH, QStringLiteral(EXAMPLES_DIR "/MAST.CSV"));
    d.chooseSampleJoin();
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("出力プレビュー"));

    const QString done = QStringLiteral("更新");
    QTRY_COMPARE_WITH_TIMEOUT(window->button()->text(), done, generousTimeoutMs);
    QCOMPARE(window->statusLabel()->text(), QStringLiteral("ベースファイルの先頭 5 件から、出力 4 件"));
    QVERIFY(window->hintLabel()->isHidden());
    QTableWidget* table = window->table();
    QCOMPARE(headings(table), (QStringList{"B1 code", "B2 name", "M3 price", "M4 maker", "B3 qty"}));
    QCOMPARE(table->rowCount(), 4);
    QCOMPARE(rowTexts(table, 0), (QStringList{"code", "name", "price", "maker", "qty"}));
    QCOMPARE(rowTexts(table, 1), (QStringList{"A01", "ペン", "120", "東京文具", "3"}));
    QCOMPARE(rowTexts(table, 2), (QStringList{"B02", "\"インク, 黒\"", "", "", "5"}));
    QCOMPARE(rowTexts(table, 3), (QStringList{"A01", "パッド", "120", "東京文具", "1"}));
    // Usable where it opened: on the screen, the headings not cut.
    const QRect room = window->screen()->availableGeometry();
    QVERIFY2(room.contains(window->frameGeometry()), "the preview window reaches off the screen");
    QVERIFY(window->height() >= 160);
    for (int c = 0; c < table->columnCount(); ++c)
        QVERIFY2(table->columnWidth(c) >= table->horizontalHeader()->sectionSizeHint(c),
                 qPrintable(headings(table)[c]));

    // Key 1 moved to the base's names: no code matches a name.
    d.select(IDC_BASE_COLUMNS, {0});
    d.select(IDC_MASTER_COLUMNS, {1});
    d.click(IDC_KEY_CLEAR);
    d.select(IDC_BASE_COLUMNS, {1});
    d.select(IDC_MASTER_COLUMNS, {1});
    d.click(IDC_KEY_SET);
    QTRY_COMPARE_WITH_TIMEOUT(window->statusLabel()->text(),
                              QStringLiteral("ベースファイルの先頭 5 件から、出力 0 件"), generousTimeoutMs);
    QCOMPARE(window->button()->text(), done);
    QVERIFY(window->hintLabel()->isVisibleTo(window));
    QCOMPARE(window->hintLabel()->text(),
             QStringLiteral("キーが一致するデータがありません。結合キーの組み合わせが正しいか確かめてください。"));
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(table->columnCount(), 5);

    // The left join writes every base record, and needs no hint.
    d.click(IDC_ALL_BASE);
    QTRY_COMPARE_WITH_TIMEOUT(window->statusLabel()->text(),
                              QStringLiteral("ベースファイルの先頭 5 件から、出力 5 件"), generousTimeoutMs);
    QVERIFY(window->hintLabel()->isHidden());
    QCOMPARE(table->rowCount(), 5);
    QCOMPARE(rowTexts(table, 3), (QStringList{"C09", "キャップ", "", "", ""}));
}

// While the preview is made its button stops it; stopped, the button makes
// it again, and the engine's records then fill the table.
void PreviewWindowTest::runningPreviewIsStoppedAndMadeAgain() {
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    QFile engine(bin.filePath(QStringLiteral("TABWELD")));
    QVERIFY(engine.open(QIODevice::WriteOnly));
    engine.write(standInEngine);
    engine.close();
    engine.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    DialogDriver d(bin.filePath(QStringLiteral("TABWELDGUI")));
    d.loadFiles("code,name\r\nA01,pen\r\n", "id,code,price\r\n");
    d.select(IDC_BASE_COLUMNS, {0});
    d.select(IDC_MASTER_COLUMNS, {1});
    d.click(IDC_KEY_SET);
    d.select(IDC_BASE_COLUMNS, {0, 1});
    d.click(IDC_BASE_TO_OUTPUT);

    PreviewWindow* window = d.dialog->previewWindow();
    QVERIFY(window->isVisible());
    QCOMPARE(window->button()->text(), QStringLiteral("中止"));
    QCOMPARE(window->statusLabel()->text(), QStringLiteral("先頭の出力データを作成しています..."));
    DialogPreview& preview = d.dialog->controller().preview();
    QTRY_VERIFY_WITH_TIMEOUT(preview.running(), generousTimeoutMs);

    QTest::mouseClick(window->button(), Qt::LeftButton);
    QVERIFY(!preview.running());
    QCOMPARE(window->statusLabel()->text(), QStringLiteral("プレビューを中止しました。"));
    QCOMPARE(window->button()->text(), QStringLiteral("更新"));
    QCOMPARE(window->table()->rowCount(), 0);

    QTest::mouseClick(window->button(), Qt::LeftButton);
    QCOMPARE(window->button()->text(), QStringLiteral("中止"));
    QTRY_VERIFY_WITH_TIMEOUT(preview.running(), generousTimeoutMs);
    QFile go(bin.filePath(QStringLiteral("go")));
    QVERIFY(go.open(QIODevice::WriteOnly));
    go.close();
    QTRY_COMPARE_WITH_TIMEOUT(window->button()->text(), QStringLiteral("更新"), generousTimeoutMs);
    QCOMPARE(window->statusLabel()->text(), QStringLiteral("ベースファイルの先頭 2 件から、出力 2 件"));
    QCOMPARE(headings(window->table()), (QStringList{"B1 code", "B2 name"}));
    QCOMPARE(window->table()->rowCount(), 2);
    // A line break inside a field shows as a mark in its one-line cell.
    QCOMPARE(rowTexts(window->table(), 1), (QStringList{"A01", "\"pen\u2193red\""}));
}

// Closed by the user, the window stays closed through changes; the
// context menu's item opens it again with a preview of the command.
void PreviewWindowTest::closedWindowComesBackFromTheMenu() {
    DialogDriver d(QStringLiteral(TABWELDGUI_PATH));
    d.type(IDC_BASE_PATH, QStringLiteral(EXAMPLES_DIR "/BASE.CSV"));
    d.type(IDC_MASTER_PATH, QStringLiteral(EXAMPLES_DIR "/MAST.CSV"));
    d.chooseSampleJoin();
    PreviewWindow* window = d.dialog->previewWindow();
    QVERIFY(window->isVisible());
    QVERIFY(window->close());
    d.click(IDC_ALL_BASE);
    QVERIFY(!window->isVisible());
    QVERIFY(!d.dialog->controller().preview().running());

    std::unique_ptr<QMenu> menu(d.dialog->createContextMenu());
    menu->actions().first()->trigger();
    QVERIFY(window->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(window->statusLabel()->text(),
                              QStringLiteral("ベースファイルの先頭 5 件から、出力 5 件"), generousTimeoutMs);
}

QTEST_MAIN(PreviewWindowTest)
#include "tst_preview_window.moc"
