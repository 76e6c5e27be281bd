// How the dialog runs the engine: what it starts (the engine next to the
// dialog program, with the composed arguments and the console encoding asked
// for explicitly), how long a run lasts before it shows its progress, how a
// run is stopped (asked to end, then ended after a grace period), which ends
// count as abnormal, and the removal of a killed run's unfinished output.
#pragma once

#include "dialog_state.h"
#include "engine_process.h"
#include "engine_report.h"
#include "file_system.h"

#include <string>

namespace tabweld::gui {

struct RunTimings {
    int progressAfterMs = 1000;  // how long a run lasts before it shows progress
    int graceMs = 3000;          // from asking the engine to end to ending it
};

// The variable through which the engine is told its console encoding, and
// the value the dialog asks for: the dialog decodes the engine's text as code
// page 932, whatever the user's own environment says.
inline constexpr const char* consoleEncodingVariable = "TABWELD_CONSOLE_ENCODING";
inline constexpr const char* consoleEncodingValue = "CP932";

// What a run starts: state.enginePath with the engine's arguments, in the
// dialog's environment but for the console encoding.
EngineLaunch engineLaunch(const DialogState& state);

// The engine's own ends: exit status 0 after a run, -1 after a failure it
// reported (255 where exit statuses are 8 bits).
bool endedNormally(const ProcessEnd& end);
// Every other end: a signal, a crash, any other status.
bool endedAbnormally(const ProcessEnd& end);

// True when the output path names the base or the master file itself, by
// whatever spelling (relative, through . or .., a symbolic or hard link, a
// letter case the file system ignores): the file's identity decides.
bool outputIsAnInput(const DialogState& state);

// After a stopped run (`before` was taken at its start): a killed engine's
// unfinished output is cleaned up as the engine would have, when `killed`:
// a file the run created is removed, a file that was there before is
// emptied, a file left as it was is not the engine's. Then says what is at
// the output path.
StoppedOutput settleStoppedOutput(const std::string& path, const FileStamp& before, bool killed);

}  // namespace tabweld::gui
