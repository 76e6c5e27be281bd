// The run of TABWELD from its command line to its exit status.
//
//   TABWELD base master output joinkeys outputitems [-L]
//
// Checks the arguments, parses the join keys and output items texts (before any file is
// touched), opens base, master and output, prints the START line, loads the
// master, joins the base against it, closes everything, prints the three
// counts and the END line. Every failure prints exactly one message (code page
// 932, on standard output) and ends the run with exit status 255 (-1).
#pragma once

namespace tabweld {

// Runs one join; returns the process exit status: 0, or 255 after a failure.
int runTabweld(int argc, char** argv);

}  // namespace tabweld
