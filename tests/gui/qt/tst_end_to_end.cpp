// End to end: the dialog, running from where TABWELDGUI was built (with the
// real TABWELD next to it), is driven from choosing the sample files to
// pressing Run; the text shown and the output file are checked. The user's
// environment asks the engine for UTF-8 console text, which the dialog's
// runs override: it reads code page 932.
#include "dialog_driver.h"
#include "code_page.h"

#include <QFile>
#include <QtTest>

using namespace tabweld::gui;
using namespace tabweld::gui::test;

class EndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void joinsTheSampleFiles_data();
    void joinsTheSampleFiles();
};

void EndToEndTest::joinsTheSampleFiles_data() {
    QTest::addColumn<bool>("leftJoin");
    QTest::addColumn<QString>("counts");
    QTest::addColumn<QString>("output");
    QTest::newRow("inner join")
        << false << QStringLiteral("入力件数  ：[00000005]\nマスタ件数：[00000004]\n出力件数  ：[00000004]\n")
        << QStringLiteral("code,name,price,maker,qty\r\nA01,ペン,120,東京文具,3\r\n"
                          "B02,\"インク, 黒\",,,5\r\nA01,パッド,120,東京文具,1\r\n");
    QTest::newRow("left join")
        << true << QStringLiteral("入力件数  ：[00000005]\nマスタ件数：[00000004]\n出力件数  ：[00000005]\n")
        << QStringLiteral("code,name,price,maker,qty\r\nA01,ペン,120,東京文具,3\r\n"
                          "B02,\"インク, 黒\",,,5\r\nC09,キャップ,,,\r\nA01,パッド,120,東京文具,1\r\n");
}

void EndToEndTest::joinsTheSampleFiles() {
    QFETCH(bool, leftJoin);
    QFETCH(QString, counts);
    QFETCH(QString, output);
    DialogDriver d(QStringLiteral(TABWELDGUI_PATH));
    const QString out = d.dir.filePath(QStringLiteral("joined out.csv"));
    d.prompts.files = {QStringLiteral(EXAMPLES_DIR "/BASE.CSV"), QStringLiteral(EXAMPLES_DIR "/MAST.CSV"), out};
    d.click(IDC_BASE_BROWSE);
    d.click(IDC_MASTER_BROWSE);
    d.click(IDC_OUTPUT_BROWSE);
    QCOMPARE(d.row(IDC_BASE_COLUMNS, 0)[2], QStringLiteral("code"));
    QCOMPARE(d.row(IDC_MASTER_COLUMNS, 1)[2], QStringLiteral("code"));

    d.chooseSampleJoin();
    if (leftJoin) d.click(IDC_ALL_BASE);
    QVERIFY(d.commandLine().endsWith(QStringLiteral("\"(1)(2)\" \"[B1,B2,M3,M4,B3]\"") +
                                     (leftJoin ? " \"-L\"" : "")));

    qputenv("TABWELD_CONSOLE_ENCODING", "UTF-8");
    d.click(IDC_RUN);
    QVERIFY(d.waitForRunEnd());
    qunsetenv("TABWELD_CONSOLE_ENCODING");
    QCOMPARE(d.prompts.unscripted, 0);
    QCOMPARE(d.prompts.shown.size(), 1);
    const QString shown = d.prompts.shown[0].text;
    QCOMPARE(d.prompts.shown[0].icon, MessageIcon::None);
    QVERIFY2(shown.startsWith(QStringLiteral("[TABWELD]START:")), qPrintable(shown));
    QVERIFY2(shown.contains(counts), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("\n[TABWELD]END  :")), qPrintable(shown));

    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(QString::fromStdString(codePage932ToUtf8(bytes.toStdString())), output);
}

QTEST_MAIN(EndToEndTest)
#include "tst_end_to_end.moc"
