// What a run does when it is stopped from outside, and the signals it must
// not die of.
//
// SIGINT, SIGTERM and SIGHUP stop the run: the output file is removed if it
// is a regular file this run created or truncated and has not finished, then
// the engine ends by the same signal (its default action, raised again), so
// a caller sees how the run ended; nothing more is printed. A partial output
// never looks like a result. A signal that was ignored when the engine
// started (nohup, a background job) stays ignored.
//
// SIGXFSZ is ignored, so that a write beyond the file size limit fails like
// any other write and is reported.
#pragma once

namespace tabweld {

// Installs the handlers. Call once, before any file is opened.
void installStopSignals();

// Creates or truncates the output file for writing, with the stop signals
// held back until the file is registered for removal: a signal can never
// leave a file that this run created behind. Returns the descriptor, or -1
// (errno set) when the file cannot be opened.
int openOutputRemovedOnStop(const char* path);

// The output is finished (complete, or a failure the run reports and keeps):
// a stop signal no longer removes it.
void keepOutput();

}  // namespace tabweld
