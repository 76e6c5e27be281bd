// DialogController, command line: the box shows the engine's command line
// composed from the dialog's current texts after every change.
#include "dialog_controller.h"

#include "command_line.h"

namespace tabweld::gui {

void DialogController::composeCommandLine() {
    composedShown_ = shownCommandLine(state_.engineName, state_);
    composedForClipboard_ = clipboardCommandLine(state_.engineName, state_);
    view_.setCommandLine(composedShown_);
    // Every change the command line follows, the preview follows too.
    preview_.update();
}

}  // namespace tabweld::gui
