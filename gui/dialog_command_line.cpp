// CTABWELDGUIDlg, command line: the box shows the engine's command line
// composed from the dialog's current texts after every change.
#include "tabweldgui_dialog.h"

#include "command_line.h"
#include "command_line_edit.h"
#include "display_text.h"
#include "path_names.h"

namespace tabweld::gui {

void CTABWELDGUIDlg::composeCommandLine() {
    // Each argument is decoded on its own, and within it each part of a
    // path, so a file named in code page 932 reads right next to UTF-8
    // folders. The quoting is done on the bytes first: its characters are
    // ASCII and stay where they are when the rest is decoded.
    QString shown = displayText(state_.engineName);
    for (const std::string& argument : fixedArguments(state_))
        shown += u' ' + displayPath(shellWord(argument));
    shown += displayText(state_.joinOption);
    composedShown_ = shown;
    composedUtf8_ = QString::fromUtf8(composeUtf8CommandLine(state_.engineName, state_));
    m_editCommandLine->setPlainText(shown);
}

}  // namespace tabweld::gui
