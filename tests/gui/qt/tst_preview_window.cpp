// The preview pane of the Qt front end, driven through the main dialog's
// controls: a pane of the main window, clear of every control, the window
// on the screen's work area; with the real TABWELD next to the dialog
// program, the sample files' preview appears once the command is complete
// (headings, cells, counts) and follows the keys and the option, the hint
// coming for a key pair that matches nothing; folded to its line it keeps
// previewing, and the menu item unfolds it; it never takes the keyboard
// focus; with a stand-in engine that waits for the test's file, the
// running state, 中止 ending the engine and 更新 making it again. Every wait
// is bounded by a generous timeout. Run on the default screen and on a
// 1366x768 one (ctest gives the screen).
#include "dialog_driver.h"

#include "preview_pane.h"
#include "window_geometry.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>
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

// The pane is inside the main window, clear of every control of the
// dialog, and the window on the work area (a failure is recorded for the
// test that called it).
void checkPaneClearOfTheControls(const CTABWELDGUIDlg& dialog) {
    const PreviewPane* pane = dialog.previewPane();
    QVERIFY(pane->isVisibleTo(&dialog));
    QVERIFY2(dialog.rect().contains(pane->geometry()), "the pane reaches out of the window");
    for (const QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child == pane || child->isWindow() || !child->isVisibleTo(&dialog)) continue;
        QVERIFY2(!pane->geometry().intersects(child->geometry()),
                 qPrintable(QStringLiteral("the pane covers %1 %2")
                                .arg(QString::fromLatin1(child->metaObject()->className()),
                                     child->property("controlId").toString())));
    }
    const QRect work = toQRect(workAreaOf(dialog));
    QVERIFY2(work.contains(dialog.frameGeometry()),
             qPrintable(QStringLiteral("the window (%1,%2 %3x%4) reaches off the work area (%5x%6)")
                            .arg(dialog.frameGeometry().x()).arg(dialog.frameGeometry().y())
                            .arg(dialog.frameGeometry().width()).arg(dialog.frameGeometry().height())
                            .arg(work.width()).arg(work.height())));
}

}  // namespace

class PreviewPaneTest : public QObject {
    Q_OBJECT
private slots:
    void samplePreviewFollowsTheKeysAndTheOption();
    void runningPreviewIsStoppedAndMadeAgain();
    void foldedPaneKeepsPreviewingAndTheMenuUnfoldsIt();
    void paneNeverTakesTheFocus();
};

// The pane is there from the start and shows the samples' inner join once
// the command is complete; a key pair that matches nothing brings the
// explanation; the left join adds the records without a match.
void PreviewPaneTest::samplePreviewFollowsTheKeysAndTheOption() {
    DialogDriver d(QStringLiteral(TABWELDGUI_PATH));
    d.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.dialog.get()));
    PreviewPane* pane = d.dialog->previewPane();
    checkPaneClearOfTheControls(*d.dialog);
    QCOMPARE(pane->accessibleName(), QStringLiteral("出力プレビュー"));
    QCOMPARE(pane->statusLabel()->text(),
             QStringLiteral("ベースファイル、マスタファイル、結合キー、出力項目がそろうと、先頭の出力データをここに表示します。"));
    d.type(IDC_BASE_PATH, QStringLiteral(EXAMPLES_DIR "/BASE.CSV"));
    d.type(IDC_MASTER_PATH, QStringLiteral(EXAMPLES_DIR "/MAST.CSV"));
    d.chooseSampleJoin();
    // Unfolded, wherever the screen left it folded.
    if (d.dialog->controller().preview().folded()) QTest::mouseClick(pane->foldButton(), Qt::LeftButton);
    QVERIFY(pane->table()->isVisibleTo(pane));
    checkPaneClearOfTheControls(*d.dialog);

    const QString done = QStringLiteral("更新");
    QTRY_COMPARE_WITH_TIMEOUT(pane->button()->text(), done, generousTimeoutMs);
    QCOMPARE(pane->statusLabel()->text(), QStringLiteral("ベースファイルの先頭 5 件から、出力 4 件"));
    // Every key found: the hint names only the master's duplicate.
    const QString duplicates =
        QStringLiteral("マスタに同じキーのデータが 1 件あります。最初のデータが使われます（例: A01）。");
    QCOMPARE(pane->hintLabel()->text(), duplicates);
    QTableWidget* table = pane->table();
    QCOMPARE(headings(table), (QStringList{"B1 code", "B2 name", "M3 price", "M4 maker", "B3 qty"}));
    QCOMPARE(table->rowCount(), 4);
    QCOMPARE(rowTexts(table, 0), (QStringList{"code", "name", "price", "maker", "qty"}));
    QCOMPARE(rowTexts(table, 1), (QStringList{"A01", "ペン", "120", "東京文具", "3"}));
    QCOMPARE(rowTexts(table, 2), (QStringList{"B02", "\"インク, 黒\"", "", "", "5"}));
    QCOMPARE(rowTexts(table, 3), (QStringList{"A01", "パッド", "120", "東京文具", "1"}));
    // Usable where it is: a few rows high, the headings not cut.
    QVERIFY(table->height() >= 4 * table->verticalHeader()->defaultSectionSize());
    for (int c = 0; c < table->columnCount(); ++c)
        QVERIFY2(table->columnWidth(c) >= table->horizontalHeader()->sectionSizeHint(c),
                 qPrintable(headings(table)[c]));

    // Key 1 moved to the base's names: no code matches a name, and the hint
    // sets the first name beside the master's keys.
    const QString namesKeyHint =
        QStringLiteral("ベースの 4 件中 0 件のキーがマスタにあります。ベースのキー ペン はマスタにありません。"
                       "マスタのキーは A01, B02 などです。結合キーの列が正しいか確かめてください。") +
        duplicates;
    d.select(IDC_BASE_COLUMNS, {0});
    d.select(IDC_MASTER_COLUMNS, {1});
    d.click(IDC_KEY_CLEAR);
    d.select(IDC_BASE_COLUMNS, {1});
    d.select(IDC_MASTER_COLUMNS, {1});
    d.click(IDC_KEY_SET);
    QTRY_COMPARE_WITH_TIMEOUT(pane->statusLabel()->text(),
                              QStringLiteral("ベースファイルの先頭 5 件から、出力 0 件"), generousTimeoutMs);
    QCOMPARE(pane->button()->text(), done);
    QVERIFY(pane->hintLabel()->isVisibleTo(pane));
    QCOMPARE(pane->hintLabel()->text(), namesKeyHint);
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(table->columnCount(), 5);

    // The left join writes every base record; its keys are explained the same.
    d.click(IDC_ALL_BASE);
    QTRY_COMPARE_WITH_TIMEOUT(pane->statusLabel()->text(),
                              QStringLiteral("ベースファイルの先頭 5 件から、出力 5 件"), generousTimeoutMs);
    QCOMPARE(pane->hintLabel()->text(), namesKeyHint);
    QCOMPARE(table->rowCount(), 5);
    QCOMPARE(rowTexts(table, 3), (QStringList{"C09", "キャップ", "", "", ""}));
}

// While the preview is made its button stops it; stopped, the button makes
// it again, and the engine's records then fill the table.
void PreviewPaneTest::runningPreviewIsStoppedAndMadeAgain() {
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

    PreviewPane* pane = d.dialog->previewPane();
    QCOMPARE(pane->button()->text(), QStringLiteral("中止"));
    QCOMPARE(pane->statusLabel()->text(), QStringLiteral("先頭の出力データを作成しています..."));
    DialogPreview& preview = d.dialog->controller().preview();
    QTRY_VERIFY_WITH_TIMEOUT(preview.running(), generousTimeoutMs);

    QTest::mouseClick(pane->button(), Qt::LeftButton);
    QVERIFY(!preview.running());
    QCOMPARE(pane->statusLabel()->text(), QStringLiteral("プレビューを中止しました。"));
    QCOMPARE(pane->button()->text(), QStringLiteral("更新"));
    QCOMPARE(pane->table()->rowCount(), 0);

    QTest::mouseClick(pane->button(), Qt::LeftButton);
    QCOMPARE(pane->button()->text(), QStringLiteral("中止"));
    QTRY_VERIFY_WITH_TIMEOUT(preview.running(), generousTimeoutMs);
    QFile go(bin.filePath(QStringLiteral("go")));
    QVERIFY(go.open(QIODevice::WriteOnly));
    go.close();
    QTRY_COMPARE_WITH_TIMEOUT(pane->button()->text(), QStringLiteral("更新"), generousTimeoutMs);
    QCOMPARE(pane->statusLabel()->text(), QStringLiteral("ベースファイルの先頭 2 件から、出力 2 件"));
    QCOMPARE(headings(pane->table()), (QStringList{"B1 code", "B2 name"}));
    QCOMPARE(pane->table()->rowCount(), 2);
    // A line break inside a field shows as a mark in its one-line cell.
    QCOMPARE(rowTexts(pane->table(), 1), (QStringList{"A01", "\"pen\u2193red\""}));
}

// Folded by its small button, the pane keeps one line (its counts and the
// button), the window gives back the room and the controls keep their
// places; the preview still follows the changes; the context menu's item
// unfolds it.
void PreviewPaneTest::foldedPaneKeepsPreviewingAndTheMenuUnfoldsIt() {
    DialogDriver d(QStringLiteral(TABWELDGUI_PATH));
    d.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.dialog.get()));
    PreviewPane* pane = d.dialog->previewPane();
    DialogPreview& preview = d.dialog->controller().preview();
    if (preview.folded()) QTest::mouseClick(pane->foldButton(), Qt::LeftButton);
    QVERIFY(!preview.folded());
    d.type(IDC_BASE_PATH, QStringLiteral(EXAMPLES_DIR "/BASE.CSV"));
    d.type(IDC_MASTER_PATH, QStringLiteral(EXAMPLES_DIR "/MAST.CSV"));
    d.chooseSampleJoin();
    QTRY_COMPARE_WITH_TIMEOUT(pane->statusLabel()->text(),
                              QStringLiteral("ベースファイルの先頭 5 件から、出力 4 件"), generousTimeoutMs);
    std::map<int, QRect> places;
    for (int id : {IDC_BASE_PATH, IDC_COMMAND_LINE, IDC_RUN, IDCANCEL}) places[id] = d.control(id)->geometry();
    const QSize unfolded = d.dialog->size();
    QCOMPARE(pane->foldButton()->text(), QStringLiteral("▲"));

    QTest::mouseClick(pane->foldButton(), Qt::LeftButton);
    QVERIFY(preview.folded());
    QCOMPARE(pane->foldButton()->text(), QStringLiteral("▼"));
    QVERIFY(!pane->table()->isVisibleTo(pane));
    QCOMPARE(pane->height(), pane->lineHeight());
    QVERIFY(pane->statusLabel()->isVisibleTo(pane));
    QVERIFY(d.dialog->size().width() < unfolded.width() || d.dialog->size().height() < unfolded.height());
    for (const auto& [id, place] : places) QCOMPARE(d.control(id)->geometry(), place);
    checkPaneClearOfTheControls(*d.dialog);

    d.click(IDC_ALL_BASE);
    QTRY_COMPARE_WITH_TIMEOUT(pane->statusLabel()->text(),
                              QStringLiteral("ベースファイルの先頭 5 件から、出力 5 件"), generousTimeoutMs);
    QCOMPARE(pane->table()->rowCount(), 5);

    std::unique_ptr<QMenu> menu(d.dialog->createContextMenu());
    menu->actions().first()->trigger();
    QVERIFY(!preview.folded());
    QVERIFY(pane->table()->isVisibleTo(pane));
    QCOMPARE(d.dialog->size(), unfolded);
    for (const auto& [id, place] : places) QCOMPARE(d.control(id)->geometry(), place);
    checkPaneClearOfTheControls(*d.dialog);
}

// The focus stays where the user left it while the pane is made, filled,
// made again, folded and unfolded; the pane's controls come after 終了 in
// tab order.
void PreviewPaneTest::paneNeverTakesTheFocus() {
    DialogDriver d(QStringLiteral(TABWELDGUI_PATH));
    d.dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(d.dialog.get()));
    QCOMPARE(QApplication::focusWidget(), d.control(IDC_BASE_PATH));
    d.type(IDC_BASE_PATH, QStringLiteral(EXAMPLES_DIR "/BASE.CSV"));
    d.type(IDC_MASTER_PATH, QStringLiteral(EXAMPLES_DIR "/MAST.CSV"));
    d.chooseSampleJoin();
    QWidget* box = d.control(IDC_COMMAND_LINE);
    box->setFocus();
    PreviewPane* pane = d.dialog->previewPane();
    QTRY_COMPARE_WITH_TIMEOUT(pane->statusLabel()->text(),
                              QStringLiteral("ベースファイルの先頭 5 件から、出力 4 件"), generousTimeoutMs);
    QCOMPARE(QApplication::focusWidget(), box);
    DialogPreview& preview = d.dialog->controller().preview();
    preview.OnPreviewRefresh();
    QTRY_COMPARE_WITH_TIMEOUT(pane->button()->text(), QStringLiteral("更新"), generousTimeoutMs);
    preview.OnPreviewFold();
    preview.OnPreviewUnfold();
    QCOMPARE(QApplication::focusWidget(), box);
    QVERIFY(QApplication::activeWindow() == d.dialog.get());

    QWidget* next = d.control(IDCANCEL)->nextInFocusChain();
    for (QWidget* stop : pane->tabStops()) {
        while (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisibleTo(d.dialog.get()))
            next = next->nextInFocusChain();
        QCOMPARE(next, stop);
        next = next->nextInFocusChain();
    }
}

QTEST_MAIN(PreviewPaneTest)
#include "tst_preview_window.moc"
