// The application icon IDI_MAIN, compiled into the program.
#pragma once

#include <QIcon>

namespace tabweld::gui {

QIcon applicationIcon();

}  // namespace tabweld::gui
