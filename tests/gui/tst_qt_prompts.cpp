// The Qt implementation of the dialog's prompts: the message boxes carry
// the caption, text, icon and buttons asked for and report the button
// pressed; the file-open dialog accepts a file that does not exist yet.
#include "qt_prompt_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace tabweld::gui;

// addColumn and QFETCH pass values by meta type, which these declarations give the three enums.
// The macro specializes a Qt template, so it has to stand outside any namespace and before the
// first use.
Q_DECLARE_METATYPE(MessageIcon)
Q_DECLARE_METATYPE(MessageButtons)
Q_DECLARE_METATYPE(MessageAnswer)

class QtPromptsTest : public QObject {
    Q_OBJECT
private slots:
    void messageBoxShowsWhatItIsAskedFor_data();
    void messageBoxShowsWhatItIsAskedFor();
    void fileDialogAcceptsAMissingFileAndCancels();
};

// The Qt values are stored as int, so they need no declaration above; press is cast back to a
// standard button when it is used.
void QtPromptsTest::messageBoxShowsWhatItIsAskedFor_data() {
    QTest::addColumn<MessageIcon>("icon");
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<int>("press");  // the QMessageBox button to press
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<int>("qtIcon");
    QTest::newRow("information") << MessageIcon::Information << MessageButtons::Ok << int(QMessageBox::Ok) << MessageAnswer::Ok << int(QMessageBox::Information);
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
    // No QMessageBox icon has this value, so the icon check fails if no box was found.
    int shownIcon = -1;
    QMessageBox::StandardButtons shownButtons;
    // messageBox returns only after a button is pressed, so the press has to be scheduled before
    // the call. The zero timer fires in the box's own event loop, reads what is shown and clicks.
    // The captured locals are still alive then, because the call has not returned.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        title = box->windowTitle();
        text = box->text();
        shownIcon = box->icon();
        shownButtons = box->standardButtons();
        // This comes last because the click closes the box.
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

// Both calls are driven like the message box, by a timer set beforehand. The file is never created
// in the temporary directory, so accepting its name shows that a missing file is allowed. The
// second call is cancelled and must give no value.
void QtPromptsTest::fileDialogAcceptsAMissingFileAndCancels() {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("new.csv"));
    QtPromptService prompts;
    QWidget owner;
    // Starts as a mode other than the expected one, so that AnyFile can only come from the dialog.
    QFileDialog::FileMode mode = QFileDialog::Directory;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        mode = dialog->fileMode();
        dialog->selectFile(missing);
        // QFileDialog makes accept protected, while QDialog has it public. The cast only opens
        // access: the call is virtual and still runs QFileDialog's own version.
        static_cast<QDialog*>(dialog)->accept();
    });
    const std::optional<QString> chosen = prompts.chooseOpenFile(&owner, QStringLiteral("すべてのファイル (*)"));
    QCOMPARE(mode, QFileDialog::AnyFile);
    QVERIFY(chosen.has_value());
    QCOMPARE(*chosen, missing);

    // A single-shot timer fires once, so the second dialog needs its own.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
    QVERIFY(!prompts.chooseOpenFile(&owner, QStringLiteral("すべてのファイル (*)")).has_value());
}

QTEST_MAIN(QtPromptsTest)
#include "tst_qt_prompts.moc"
