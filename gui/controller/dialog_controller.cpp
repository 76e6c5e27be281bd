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

// The About command of the menu; every command from 0x0010 to 0x001F is it.
constexpr int aboutCommand = 0x0010;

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

void DialogController::OnSysCommand(int command) {
    if ((command & 0xFFF0) == aboutCommand) view_.showAbout();
}

void DialogController::OnOkCommand() {}

// While the engine runs the dialog stays open until its output is shown.
void DialogController::OnCancelCommand() {
    if (run_) return;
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
