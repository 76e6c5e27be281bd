// What a preview runs: the engine with the dialog's command, the base file
// replaced by a scratch copy of its head and the output file by a scratch
// file, so that the user's output file is never touched; and what a
// preview depends on, to tell when it must be done again.
#pragma once

#include "dialog_state.h"
#include "engine_process.h"
#include "file_system.h"

#include <string>
#include <vector>

namespace tabweld::gui {

// True when the dialog's texts make a command the preview can run: a base
// and a master file, at least one key pair and at least one output item.
// The output path does not matter: the preview writes elsewhere.
bool previewComplete(const DialogState& state);

// Everything a preview's result depends on: the engine, the two input
// files as they are on disk now, the keys, the items and the option.
struct PreviewInputs {
    std::string enginePath;
    std::vector<std::string> arguments;  // the engine's arguments, output path left out
    std::vector<std::string> itemTitles;
    FileStamp base;
    FileStamp master;
    bool operator==(const PreviewInputs&) const = default;
};
PreviewInputs previewInputs(const DialogState& state);

// The engine's launch for a preview: the run's own launch, with the head
// of the base file at `headPath`, the output going to `outputPath`, and
// the engine's progress and report channels open.
EngineLaunch previewLaunch(const DialogState& state, const std::string& headPath,
                           const std::string& outputPath);

}  // namespace tabweld::gui
