// DialogDriver: a main dialog with scripted prompts and the steps the
// tests take on it.
#include "dialog_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QFile>
#include <QPlainTextEdit>

#include <QtTest>

namespace tabweld::gui::test {

// Acts on a dialog through its own widgets: a step finds a control by its ID, casts it to the
// widget type it expects and then clicks, types, selects or reads. An ID must therefore name a
// control of that kind. Files are loaded before the sample join is chosen, because the join
// selects rows by index and needs three base and four master rows. With no folder store given, the
// dialog refers to the driver's own, which is declared before the dialog and so is destroyed after
// it.
DialogDriver::DialogDriver(const QString& programPath, FolderStore* folders)
    : dialog(std::make_unique<CTABWELDGUIDlg>(prompts, folders ? *folders : memoryFolders,
                                              programPath)) {}

ColumnListView* DialogDriver::list(int id) const {
    return qobject_cast<ColumnListView*>(control(id));
}

QLineEdit* DialogDriver::edit(int id) const { return qobject_cast<QLineEdit*>(control(id)); }

QString DialogDriver::writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

void DialogDriver::click(int id) { qobject_cast<QAbstractButton*>(control(id))->click(); }

void DialogDriver::type(int id, const QString& text) { edit(id)->setText(text); }

void DialogDriver::select(int id, std::initializer_list<int> rows) {
    ColumnListView* view = list(id);
    // Setting a row's state adds to the selection, so rows selected earlier have to be cleared
    // first.
    view->clearSelection();
    for (int r : rows) view->setItemState(r, LVIS_SELECTED, LVIS_SELECTED);
}

QStringList DialogDriver::row(int id, int r) const {
    const ColumnListView* view = list(id);
    return {view->itemText(r, 0), view->itemText(r, 1), view->itemText(r, 2)};
}

QStringList DialogDriver::marks(int id) const {
    QStringList result;
    const ColumnListView* view = list(id);
    for (int r = 0; r < view->itemCount(); ++r) result.append(view->itemText(r, 1));
    return result;
}

QString DialogDriver::commandLine() const {
    return qobject_cast<QPlainTextEdit*>(control(IDC_COMMAND_LINE))->toPlainText();
}

bool DialogDriver::waitForRunEnd() {
    // qWaitFor handles events between its checks, so the dialog can learn of the run's end while
    // this blocks.
    return QTest::qWaitFor([this] { return !dialog->controller().running(); }, generousTimeoutMs);
}

bool DialogDriver::drop(QWidget* onto, const QByteArray& uriList) {
    // The climb stops at the window even if that takes no drops; the next check then returns
    // false, as it does for a null widget.
    QWidget* target = onto;
    while (target && !target->isWindow() && !target->acceptDrops()) target = target->parentWidget();
    if (!target || !target->acceptDrops()) return false;
    const QPointF at = onto->mapTo(target, onto->rect().center());
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), uriList);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A widget that refuses the drag's entry is sent no drop.
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    return dropped.isAccepted();
}

void DialogDriver::loadFiles(const QByteArray& baseHeader, const QByteArray& masterHeader) {
    type(IDC_BASE_PATH, writeFile(QStringLiteral("base.csv"), baseHeader));
    type(IDC_MASTER_PATH, writeFile(QStringLiteral("master.csv"), masterHeader));
}

void DialogDriver::chooseSampleJoin() {
    select(IDC_BASE_COLUMNS, {0});
    select(IDC_MASTER_COLUMNS, {1});
    click(IDC_KEY_SET);
    // Items append in the order added, so the base columns take two additions around the master's:
    // B1,B2, then M3,M4, then B3.
    select(IDC_BASE_COLUMNS, {0, 1});
    click(IDC_BASE_TO_OUTPUT);
    select(IDC_MASTER_COLUMNS, {2, 3});
    click(IDC_MASTER_TO_OUTPUT);
    select(IDC_BASE_COLUMNS, {2});
    click(IDC_BASE_TO_OUTPUT);
}

QString blankShown() { return QString(QChar(0x3000)); }

}  // namespace tabweld::gui::test
