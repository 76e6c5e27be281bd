// CTABWELDGUIDlg, running the engine: the checks before a run, starting
// the engine next to the dialog program with the composed arguments,
// following and stopping a lasting run, and showing what it printed.
#include "tabweldgui_dialog.h"

#include "command_line.h"
#include "dialog_texts.h"
#include "display_text.h"
#include "edit_text.h"
#include "path_names.h"
#include "path_status.h"
#include "prompt_service.h"

#include <QApplication>
#include <QLineEdit>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tabweld::gui {

namespace {

// What was at the output path before a run, to tell afterwards whether the
// engine has written there.
struct OutputSnapshot {
    bool present = false;
    struct stat info {};
};

OutputSnapshot snapshot(const std::string& path) {
    OutputSnapshot shot;
    shot.present = !path.empty() && ::stat(path.c_str(), &shot.info) == 0;
    return shot;
}

// Removes the regular file at `path` when the engine created or rewrote it
// during the run (a file left as it was is not the engine's).
bool removeWrittenOutput(const std::string& path, const OutputSnapshot& before) {
    const OutputSnapshot after = snapshot(path);
    if (!after.present || !S_ISREG(after.info.st_mode)) return false;
    const bool untouched = before.present && before.info.st_dev == after.info.st_dev &&
                           before.info.st_ino == after.info.st_ino &&
                           before.info.st_size == after.info.st_size &&
                           before.info.st_mtim.tv_sec == after.info.st_mtim.tv_sec &&
                           before.info.st_mtim.tv_nsec == after.info.st_mtim.tv_nsec;
    return !untouched && ::unlink(path.c_str()) == 0;
}

bool endedNormally(int waitStatus) {
    return WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0;
}

}  // namespace

void CTABWELDGUIDlg::OnRun() {
    if (!pathExists(state_.enginePath)) {
        prompts_.messageBox(
            this, dialogText(DialogText::EngineMissing) + u'\n' + displayPath(state_.enginePath),
            dialogText(DialogText::MainCaption), MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    // Whatever is at the output path is asked about, readable or not. A
    // relative output path counts from the current directory, as it does
    // for the engine.
    if (pathExists(editText(m_editOutputPath)) &&
        showMessage(DialogText::OutputExists, MessageIcon::Question, MessageButtons::YesNo) ==
            MessageAnswer::No)
        return;

    composeCommandLine();
    const OutputSnapshot before = snapshot(state_.outputPath);

    engineRunning_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const EngineRun run =
        runEngine(this, state_.enginePath, engineArguments(state_), runTimings_);
    if (!run.started)
        showMessage(DialogText::EngineNotStarted, MessageIcon::Error, MessageButtons::Ok);
    state_.engineOutput = run.output;
    QString text = fromCodePage932(state_.engineOutput);
    if (run.stopped && !endedNormally(run.waitStatus)) {
        // The engine removes its partial output when asked to stop; one
        // that had to be killed cannot, so the dialog does.
        if (!text.isEmpty() && !text.endsWith(u'\n')) text += u'\n';
        text += dialogText(DialogText::RunStopped);
        if (run.killed && removeWrittenOutput(state_.outputPath, before))
            text += u'\n' + dialogText(DialogText::PartialRemoved);
    }
    prompts_.messageBox(this, text, dialogText(DialogText::MainCaption), MessageIcon::None,
                        MessageButtons::Ok);
    QApplication::restoreOverrideCursor();
    engineRunning_ = false;
}

}  // namespace tabweld::gui
