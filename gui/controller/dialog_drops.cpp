// DialogController, dropped files: a file dropped from a file manager on a
// panel becomes that panel's path, exactly as if it had been typed (the
// change handler reads and stores it).
#include "dialog_controller.h"

#include "dropped_files.h"

namespace tabweld::gui {

// A box that cannot be edited (its file dialog is open, a run is on) takes
// no drop either.
bool DialogController::acceptsDrop(PathBox box, std::string_view uriList) const {
    return pathEnabled_[static_cast<std::size_t>(box)] && !run_ && !droppedPaths(uriList).empty();
}

bool DialogController::OnDropFiles(PathBox box, std::string_view uriList) {
    return OnDropPaths(box, droppedPaths(uriList));
}

bool DialogController::OnDropPaths(PathBox box, const std::vector<std::string>& paths) {
    if (!pathEnabled_[static_cast<std::size_t>(box)] || run_ || paths.empty()) return false;
    // Only the first of several files is taken.
    setPathBox(box, paths.front());
    pathChanged(box, pathTexts_[static_cast<std::size_t>(box)].text);
    return true;
}

}  // namespace tabweld::gui
