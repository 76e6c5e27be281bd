// CTABWELDGUIDlg, command line: the box shows the engine's command line
// composed from the dialog's current texts after every change.
#include "tabweldgui_dialog.h"

#include "command_line.h"
#include "command_line_edit.h"
#include "path_names.h"

namespace tabweld::gui {

void CTABWELDGUIDlg::composeCommandLine() {
    // Each path part is decoded on its own, so a file named in code page 932
    // reads right next to UTF-8 folders.
    m_editCommandLine->setPlainText(displayPath(composeCommandLineText(state_.engineName, state_)));
}

}  // namespace tabweld::gui
