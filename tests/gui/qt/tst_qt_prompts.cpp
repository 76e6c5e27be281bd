// The Qt implementation of the dialog's prompts: the message boxes carry
// the caption, text, icon and buttons asked for and report the button
// pressed; the file-open dialog lists every name, hands back its bytes and
// accepts a file that does not exist yet.
#include "engine_output_box.h"
#include "file_open_dialog.h"
#include "qt_prompt_service.h"
#include "qt_translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tabweld::gui;

Q_DECLARE_METATYPE(MessageIcon)
Q_DECLARE_METATYPE(MessageButtons)
Q_DECLARE_METATYPE(MessageAnswer)

class QtPromptsTest : public QObject {
    Q_OBJECT
private slots:
    void messageBoxShowsWhatItIsAskedFor_data();
    void messageBoxShowsWhatItIsAskedFor();
    void standardButtonsAreJapaneseInEveryLocale();
    void engineOutputScrollsInAFixedFontWithinTheScreen_data();
    void engineOutputScrollsInAFixedFontWithinTheScreen();
    void fileDialogAcceptsAMissingFileAndCancels();
    void fileDialogListsEveryNameAndHandsBackItsBytes_data();
    void fileDialogListsEveryNameAndHandsBackItsBytes();
};

void QtPromptsTest::messageBoxShowsWhatItIsAskedFor_data() {
    QTest::addColumn<MessageIcon>("icon");
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<int>("press");  // the QMessageBox button to press
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<int>("qtIcon");
    QTest::newRow("information") << MessageIcon::Information << MessageButtons::Ok << int(QMessageBox::Ok) << MessageAnswer::Ok << int(QMessageBox::Information);
    QTest::newRow("warning") << MessageIcon::Warning << MessageButtons::Ok << int(QMessageBox::Ok) << MessageAnswer::Ok << int(QMessageBox::Warning);
    QTest::newRow("error") << MessageIcon::Error << MessageButtons::Ok << int(QMessageBox::Ok) << MessageAnswer::Ok << int(QMessageBox::Critical);
    QTest::newRow("no icon") << MessageIcon::None << MessageButtons::Ok << int(QMessageBox::Ok) << MessageAnswer::Ok << int(QMessageBox::NoIcon);
    QTest::newRow("question, yes") << MessageIcon::Question << MessageButtons::YesNo << int(QMessageBox::Yes) << MessageAnswer::Yes << int(QMessageBox::Question);
    QTest::newRow("question, no") << MessageIcon::Question << MessageButtons::YesNo << int(QMessageBox::No) << MessageAnswer::No << int(QMessageBox::Question);
}

void QtPromptsTest::messageBoxShowsWhatItIsAskedFor() {
    QFETCH(MessageIcon, icon);
    QFETCH(MessageButtons, buttons);
    QFETCH(int, press);
    QFETCH(MessageAnswer, answer);
    QFETCH(int, qtIcon);
    QtPromptService prompts;
    QWidget owner;
    QString title, text;
    int shownIcon = -1;
    QMessageBox::StandardButtons shownButtons;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        title = box->windowTitle();
        text = box->text();
        shownIcon = box->icon();
        shownButtons = box->standardButtons();
        box->button(QMessageBox::StandardButton(press))->click();
    });
    // Markup in a text is shown as it stands.
    const QString message = QStringLiteral("<b>出力</b>\nline 2");
    QCOMPARE(prompts.messageBox(&owner, message, QStringLiteral("TABWELD"), icon, buttons), answer);
    QCOMPARE(title, QStringLiteral("TABWELD"));
    QCOMPARE(text, message);
    QCOMPARE(shownIcon, qtIcon);
    QCOMPARE(shownButtons, buttons == MessageButtons::Ok
                               ? QMessageBox::StandardButtons(QMessageBox::Ok)
                               : QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No));
}

// Under a Japanese locale Qt's own texts are Japanese too: the standard
// buttons of the message boxes and of the file dialog.
// However long the engine's output, its box stays within the screen and
// scrolls; a short output gets a small box.
void QtPromptsTest::engineOutputScrollsInAFixedFontWithinTheScreen_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("short") << QStringLiteral("[TABWELD]START:2024/01/01 00:00:00\n入力件数 3") << false;
    QTest::newRow("many lines") << QStringLiteral("0123456789\n").repeated(5000) << true;
    QTest::newRow("one long line") << QStringLiteral("0123456789").repeated(5000) << true;
}

void QtPromptsTest::engineOutputScrollsInAFixedFontWithinTheScreen() {
    QFETCH(QString, text);
    QFETCH(bool, scrolls);
    QtPromptService prompts;
    QWidget owner;
    QString title, shown;
    bool fixed = false, readOnly = false, fits = false, scrollable = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<EngineOutputBox*>(QApplication::activeModalWidget());
        if (!box) return;
        title = box->windowTitle();
        shown = box->textBox()->toPlainText();
        // Fixed pitch as the reader sees it: narrow, wide and digit glyphs
        // take the same advance, so columns of the engine's text line up.
        // (QFontInfo::fixedPitch is not asked: fontconfig's monospace may be
        // a font such as Noto Sans Mono, which Qt does not flag as fixed.)
        const QFontMetrics metrics(box->textBox()->font());
        const int advance = metrics.horizontalAdvance(u'0');
        fixed = advance > 0;
        for (QChar c : QStringLiteral("iWm.:[")) fixed = fixed && metrics.horizontalAdvance(c) == advance;
        readOnly = box->textBox()->isReadOnly();
        const QSize room = box->screen()->availableSize();
        fits = box->width() <= room.width() && box->height() <= room.height();
        scrollable = box->textBox()->verticalScrollBar()->maximum() > 0 ||
                     box->textBox()->horizontalScrollBar()->maximum() > 0;
        box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    prompts.showEngineOutput(&owner, text, QStringLiteral("TABWELD"));
    QCOMPARE(title, QStringLiteral("TABWELD"));
    QCOMPARE(shown, text);
    QVERIFY(fixed);
    QVERIFY(readOnly);
    QVERIFY(fits);
    QCOMPARE(scrollable, scrolls);
}

void QtPromptsTest::standardButtonsAreJapaneseInEveryLocale() {
    // The dialog is Japanese in every locale: under C.UTF-8 too, Qt's
    // buttons beside its texts read in Japanese.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(QLocale().language(), QLocale::C);
    QVERIFY(installQtTranslations());
    QMessageBox box(QMessageBox::Question, QStringLiteral("TABWELD"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("はい(Y)"));
    QCOMPARE(box.button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("いいえ(N)"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(u'&'), QStringLiteral("キャンセル"));
    FileOpenDialog files(nullptr, QStringLiteral("すべてのファイル (*)"), std::string());
    QStringList buttons;
    for (const QPushButton* button : files.findChildren<QPushButton*>())
        buttons.append(button->text().remove(u'&'));
    QVERIFY2(buttons.contains(QStringLiteral("キャンセル")), qPrintable(buttons.join(u',')));
}

void QtPromptsTest::fileDialogAcceptsAMissingFileAndCancels() {
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    QtPromptService prompts;
    QWidget owner;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<FileOpenDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        dialog->findChild<QLineEdit*>()->setText(QStringLiteral("new.csv"));
        dialog->accept();
    });
    const std::optional<std::string> chosen =
        prompts.chooseOpenFile(&owner, QStringLiteral("すべてのファイル (*)"), folder.toStdString());
    QVERIFY(chosen.has_value());
    QCOMPARE(QByteArray::fromStdString(*chosen), folder + "new.csv");

    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<FileOpenDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    QVERIFY(!prompts.chooseOpenFile(&owner, QStringLiteral("すべてのファイル (*)"), std::string())
                 .has_value());
}

// Every entry of a folder is listed, whatever bytes its name is made of,
// shown decoded (UTF-8 where valid, else code page 932); choosing one hands
// back its own bytes, and a folder opens on a double-click.
void QtPromptsTest::fileDialogListsEveryNameAndHandsBackItsBytes_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("UTF-8") << QByteArray("ベース.csv") << QStringLiteral("ベース.csv");
    QTest::newRow("code page 932") << QByteArray("\x83\x78\x81\x5B\x83\x58.csv")
                                   << QStringLiteral("ベース.csv");
    QTest::newRow("no encoding") << QByteArray("\xFF\xFE.csv") << QStringLiteral("\uFFFD\uFFFD.csv");
}

void QtPromptsTest::fileDialogListsEveryNameAndHandsBackItsBytes() {
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    QVERIFY(::mkdir((folder + "sub\x83\x74").constData(), 0700) == 0);  // "subフ" in code page 932
    const QByteArray path = folder + "sub\x83\x74/" + name;
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0600);
    QVERIFY(fd >= 0);
    ::close(fd);

    FileOpenDialog dialog(nullptr, QStringLiteral("すべてのファイル (*)"), folder.toStdString());
    auto* list = dialog.findChild<QListWidget*>();
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("subフ"));
    emit list->itemActivated(list->item(0));
    QCOMPARE(QByteArray::fromStdString(dialog.directory()), folder + "sub\x83\x74/");
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), shown);
    emit list->itemActivated(list->item(0));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(QByteArray::fromStdString(dialog.selectedPath()), path);
}

QTEST_MAIN(QtPromptsTest)
#include "tst_qt_prompts.moc"
