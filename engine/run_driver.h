// The run of TABWELD from its command line to its exit status.
//
//   TABWELD base master output joinkeys outputitems [-L]
//
// Checks the arguments, parses the join keys and output items texts (before
// any file is touched), opens base, master and output, prints the START line, loads the
// master, joins the base against it, closes everything, prints the three
// counts and the END line. Every failure prints exactly one message (on the
// console, console.h) and ends the run with exit status 255 (-1); so does
// console text that cannot be written. A run stopped from outside (SIGINT,
// SIGTERM, SIGHUP and the other stop signals, platform.h) cleans up its
// unfinished output and ends by that signal.
#pragma once

namespace tabweld {

// Runs one join; returns the process exit status: 0, or -1 after a failure
// (255 as a POSIX shell sees it).
int runTabweld(int argc, char** argv);

}  // namespace tabweld
