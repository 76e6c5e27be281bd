// CTABWELDGUIDlg, running the engine: the checks before a run, starting
// the engine next to the dialog program with the composed arguments, and
// showing what it printed.
#include "tabweldgui_dialog.h"

#include "command_line.h"
#include "dialog_texts.h"
#include "display_text.h"
#include "edit_text.h"
#include "engine_runner.h"
#include "path_status.h"
#include "prompt_service.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>

namespace tabweld::gui {

void CTABWELDGUIDlg::OnRun() {
    if (!QFileInfo::exists(pathText(state_.enginePath))) {
        prompts_.messageBox(
            this, dialogText(DialogText::EngineMissing) + u'\n' + pathText(state_.enginePath),
            dialogText(DialogText::MainCaption), MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    // Whatever is at the output path is asked about, readable or not. A
    // relative output path counts from the current directory, as it does
    // for the engine.
    if (pathExists(editText(m_editOutputPath)) &&
        showMessage(DialogText::OutputExists, MessageIcon::Question,
                    MessageButtons::YesNo) == MessageAnswer::No)
        return;

    composeCommandLine();

    engineRunning_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const EngineRun run = runEngine(state_.enginePath, engineArguments(state_));
    if (!run.started)
        showMessage(DialogText::EngineNotStarted, MessageIcon::Error, MessageButtons::Ok);
    state_.engineOutput = run.output;
    prompts_.messageBox(this, fromCodePage932(state_.engineOutput),
                        dialogText(DialogText::MainCaption), MessageIcon::None, MessageButtons::Ok);
    QApplication::restoreOverrideCursor();
    engineRunning_ = false;
}

}  // namespace tabweld::gui
