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
    // A signalled end is abnormal whatever its code says.
    return !end.signalled && (end.code == 0 || end.code == 255 || end.code == -1);
}

bool endedAbnormally(const ProcessEnd& end) { return !endedNormally(end); }

namespace {

bool sameFile(const FileStamp& a, const FileStamp& b) {
    // Without the presence checks, two missing files whose device and inode fields are equal would
    // pass for one file.
    return a.present && b.present && a.device == b.device && a.inode == b.inode;
}

}  // namespace

bool outputIsAnInput(const DialogState& state) {
    // An output file that does not exist yet matches neither input.
    const FileStamp output = fileStamp(state.outputPath);
    return sameFile(output, fileStamp(state.basePath)) || sameFile(output, fileStamp(state.masterPath));
}

StoppedOutput settleStoppedOutput(const std::string& path, const FileStamp& before, bool killed) {
    if (killed) {
        const FileStamp after = fileStamp(path);
        // A stamp equal to the earlier one means the run had not changed the file, so its contents
        // are kept.
        if (after.present && after != before) {
            if (before.present) emptyFile(path);
            else removeFile(path);
        }
    }
    if (path.empty()) return StoppedOutput::Untouched;
    // The answer comes from a new look at the disk, not from the cleanup above: a file that could
    // not be removed is reported as Untouched, and one the run never created as Removed.
    if (!before.present) return pathExists(path) ? StoppedOutput::Untouched : StoppedOutput::Removed;
    const FileStamp after = fileStamp(path);
    return after.present && after.size == 0 ? StoppedOutput::LeftEmpty : StoppedOutput::Untouched;
}

}  // namespace tabweld::gui
