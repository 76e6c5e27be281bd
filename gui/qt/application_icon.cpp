// The application icon IDI_MAIN, compiled into the program as a resource.
#include "application_icon.h"

static void initIconResource() { Q_INIT_RESOURCE(tabweldgui); }

namespace tabweld::gui {

QIcon applicationIcon() {
    initIconResource();
    return QIcon(QStringLiteral(":/icons/tabweldgui.png"));
}

}  // namespace tabweld::gui
