// Renders the main dialog as the README shows it: a base and a master file
// loaded, base column 1 paired with master column 2, output items chosen,
// the left join and an output path, and the preview made of them. With a
// size, the window is grown to it and the base list shows its last columns.
// Usage: tabweldgui_screenshot BASE MASTER OUTPUT.csv IMAGE.png [WIDTHxHEIGHT]
#include "dialog_driver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include <cstdio>

using namespace tabweld::gui;
using namespace tabweld::gui::test;

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: %s BASE MASTER OUTPUT.csv IMAGE.png [WIDTHxHEIGHT]\n",
                     argv[0]);
        return 2;
    }
#ifdef TABWELDGUI_PATH
    DialogDriver d(QString::fromUtf8(TABWELDGUI_PATH));
#else
    DialogDriver d;
#endif
    d.type(IDC_BASE_PATH, QString::fromLocal8Bit(argv[1]));
    d.type(IDC_MASTER_PATH, QString::fromLocal8Bit(argv[2]));
    d.type(IDC_OUTPUT_PATH, QString::fromLocal8Bit(argv[3]));
    if (d.list(IDC_BASE_COLUMNS)->itemCount() < 3 || d.list(IDC_MASTER_COLUMNS)->itemCount() < 4) {
        std::fprintf(stderr, "the base file needs three columns, the master file four\n");
        return 1;
    }
    d.chooseSampleJoin();
    d.click(IDC_ALL_BASE);
    if (argc == 6) {
        const QStringList size = QString::fromLatin1(argv[5]).split(u'x');
        if (size.size() != 2) return 2;
        d.dialog->resize(size[0].toInt(), size[1].toInt());
    }
    d.dialog->show();
    if (argc == 6) {
        ColumnListView* base = d.list(IDC_BASE_COLUMNS);
        d.select(IDC_BASE_COLUMNS, {base->itemCount() - 1});
        base->scrollToBottom();
    }
    // The picture shows the preview made, not one being made: the events
    // are handled until the preview's engine has started and ended (at
    // most half a minute; this is a tool, not a test).
    DialogPreview& preview = d.dialog->controller().preview();
    QElapsedTimer waited;
    waited.start();
    while ((preview.pending() || preview.running()) && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const QPixmap image = d.dialog->grab();
    if (!image.save(QString::fromLocal8Bit(argv[4]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
