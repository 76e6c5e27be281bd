// CTABWELDGUIDlg, command line: the box shows the engine's command line
// composed from the dialog's current texts after every change.
#include "tabweldgui_dialog.h"

#include "command_line.h"
#include "command_line_edit.h"
#include "display_text.h"

namespace tabweld::gui {

void CTABWELDGUIDlg::composeCommandLine() {
    m_editCommandLine->setPlainText(displayText(composeCommandLineText(state_.engineName, state_)));
}

}  // namespace tabweld::gui
