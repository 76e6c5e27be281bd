// Reading the header line of a base or master file into column titles.
#pragma once

#include <string>
#include <vector>

namespace tabweld::gui {

enum class HeaderRead {
    Loaded,      // titles holds one entry per column
    CannotOpen,  // nothing there, a directory, or no permission to read
    EmptyFile,   // nothing at all could be read
    NotCsv,      // the first line does not end in a line feed, or the path
                 // names a FIFO, socket or device (never opened for reading)
};

// Reads the first line of the file at `path` (at most 63999 bytes, up to
// and including its line feed) and splits it into fields with the CSV
// dialect's field splitter. The CR LF that ends the line is cut off the
// last field; a bare line feed stays. `titles` is written only on Loaded.
HeaderRead readHeaderTitles(const std::string& path, std::vector<std::string>& titles);

// True when the titles read come from a line that ends in a bare line feed
// (its last title keeps it): the engine, which ends records at CR LF only,
// reads such a file's lines as one record.
bool endsInBareLineFeed(const std::vector<std::string>& titles);

// True when `path` names a regular file that can be opened for reading.
// Looking never blocks and reads nothing.
bool isReadableFile(const std::string& path);

}  // namespace tabweld::gui
