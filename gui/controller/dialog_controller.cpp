// DialogController: construction, initialisation, the shell's own handlers
// (About, Enter, closing, the session's end), the message boxes and the
// path boxes' texts.
#include "dialog_controller.h"

#include "path_names.h"

#include <utility>

namespace tabweld::gui {

namespace {

#ifdef _WIN32
constexpr const char* programSuffix = ".exe";
#else
constexpr const char* programSuffix = "";
#endif

std::size_t boxIndex(PathBox box) { return static_cast<std::size_t>(box); }

}  // namespace

DialogController::DialogController(DialogView& view, FolderStore& folders, std::string programPath)
    : view_(view), folders_(folders), programPath_(std::move(programPath)) {}

void DialogController::OnInitDialog() {
    view_.setLeftJoin(false);
    state_.nextKeyNumber = 1;
    state_.engineName = dialogText(DialogText::EngineName);
    // The engine lies next to the running program, whatever its own name.
    const std::size_t separator = programPath_.find_last_of(pathSeparators);
    state_.ownDirectory =
        separator == std::string::npos ? std::string() : programPath_.substr(0, separator + 1);
    state_.enginePath = state_.ownDirectory + state_.engineName + programSuffix;
    composeCommandLine();
}

void DialogController::OnAbout() { view_.showAbout(); }

void DialogController::OnOkCommand() {}

// During a run the user is asked first: Yes stops it as "中止" does and the
// dialog closes once it has ended (without its output); No changes
// nothing. While a run's output is shown, or a stop to end is on its way,
// closing waits for it. A run that ends while the question is open (its
// end comes through the question's event loop) is finished only once the
// question is answered, so its output never comes up over the question:
// after Yes the dialog closes without it, after No it is shown.
void DialogController::OnCancelCommand() {
    if (run_) {
        if (run_->finished || endRequested_) return;
        askingToClose_ = true;
        const bool yes = showMessage(DialogText::StopAndExit, MessageIcon::Question,
                                     MessageButtons::YesNo) == MessageAnswer::Yes;
        askingToClose_ = false;
        const std::optional<ProcessEnd> ended = std::exchange(endWhileAsking_, std::nullopt);
        if (yes) {
            endRequested_ = true;
            preview_.close();
        }
        if (ended)
            OnEngineFinished(*ended);
        else if (yes)
            OnStopRun();
        return;
    }
    preview_.close();
    view_.closeDialog();
}

void DialogController::OnEndSession() {
    endRequested_ = true;
    preview_.close();
    if (!run_) {
        view_.closeDialog();
        return;
    }
    OnStopRun();
}

MessageAnswer DialogController::showMessage(const std::string& text, MessageIcon icon,
                                            MessageButtons buttons) {
    return view_.showMessage(text, dialogText(DialogText::MainCaption), icon, buttons);
}

MessageAnswer DialogController::showMessage(DialogText text, MessageIcon icon,
                                            MessageButtons buttons) {
    return showMessage(std::string(dialogText(text)), icon, buttons);
}

std::string DialogController::boxBytes(PathBox box) const {
    const PathText& path = pathTexts_[boxIndex(box)];
    if (!path.text.empty() && path.text == path.setText) return path.setBytes;
    return typedPathBytes(path.text);
}

// The box shows the path decoded and stands for its bytes from now on.
void DialogController::setPathBox(PathBox box, const std::string& bytes) {
    PathText& path = pathTexts_[boxIndex(box)];
    path.setBytes = bytes;
    path.setText = displayPath(bytes);
    path.text = path.setText;
    view_.setPathText(box, path.text);
}

void DialogController::OnChangeBasePath(const std::string& text) { pathChanged(PathBox::Base, text); }
void DialogController::OnChangeMasterPath(const std::string& text) {
    pathChanged(PathBox::Master, text);
}
void DialogController::OnChangeOutputPath(const std::string& text) {
    pathChanged(PathBox::Output, text);
}

// What a change of a box's text does, whether the user typed it or the
// controller set it.
void DialogController::pathChanged(PathBox box, const std::string& text) {
    pathTexts_[boxIndex(box)].text = text;
    if (box == PathBox::Output) {
        state_.outputPath = boxBytes(box);
        composeCommandLine();
        return;
    }
    changeColumnPath(panelOf(box));
}

}  // namespace tabweld::gui
