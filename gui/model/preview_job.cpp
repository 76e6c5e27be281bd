// What a preview runs and what its result depends on.
#include "preview_job.h"

#include "command_line.h"
#include "run_policy.h"

namespace tabweld::gui {

namespace {

// The engine's arguments are base, master, output, keys, items, option.
constexpr std::size_t baseArgument = 0;
constexpr std::size_t outputArgument = 2;

}  // namespace

bool previewComplete(const DialogState& state) {
    return !state.basePath.empty() && !state.masterPath.empty() && !state.baseKeyText.empty() &&
           !state.masterKeyText.empty() && !state.outputItemsText.empty();
}

PreviewInputs previewInputs(const DialogState& state) {
    PreviewInputs inputs;
    inputs.enginePath = state.enginePath;
    inputs.arguments = engineArguments(state);
    inputs.arguments.erase(inputs.arguments.begin() + outputArgument);
    for (const ColumnEntry& item : state.outputColumns) inputs.itemTitles.push_back(item.title);
    inputs.base = fileStamp(state.basePath);
    inputs.master = fileStamp(state.masterPath);
    return inputs;
}

EngineLaunch previewLaunch(const DialogState& state, const std::string& headPath,
                           const std::string& outputPath) {
    EngineLaunch launch = engineLaunch(state);
    launch.arguments[baseArgument] = headPath;
    launch.arguments[outputArgument] = outputPath;
    // The master load of a large master takes a while: the preview shows
    // how far it has come.
    launch.progress = true;
    // Its report of the join explains a preview whose keys do not match.
    launch.report = true;
    return launch;
}

}  // namespace tabweld::gui
