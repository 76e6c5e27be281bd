// How the dialog runs and stops the engine.
#include "run_policy.h"

#include "command_line.h"

namespace tabweld::gui {

EngineLaunch engineLaunch(const DialogState& state) {
    EngineLaunch launch;
    launch.program = state.enginePath;
    launch.arguments = engineArguments(state);
    launch.environment = {{consoleEncodingVariable, consoleEncodingValue}};
    return launch;
}

bool endedNormally(const ProcessEnd& end) {
    return !end.signalled && (end.code == 0 || end.code == 255 || end.code == -1);
}

bool endedAbnormally(const ProcessEnd& end) { return !endedNormally(end); }

bool removeWrittenOutput(const std::string& path, const FileStamp& before) {
    const FileStamp after = fileStamp(path);
    return after.present && after != before && removeFile(path);
}

}  // namespace tabweld::gui
