// ScratchFolder: a folder of the dialog's own in the system's temporary
// folder, for files that only live while one job needs them (the preview's
// head of the base file and its output). Each folder has a new name of its
// own; the folder and every file written into it are removed when the
// object goes, whatever the files hold then. The part that differs between
// operating systems: scratch_folder_posix.cpp, scratch_folder_windows.cpp.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tabweld::gui {

class ScratchFolder {
public:
    // A new, empty folder in the temporary folder; nullptr when none could
    // be made.
    static std::unique_ptr<ScratchFolder> create();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder's path (bytes, no separator at its end).
    const std::string& path() const { return path_; }
    // The path of `name` inside the folder. The file is removed with the
    // folder whether this object wrote it or another program did.
    std::string file(std::string_view name);
    // Writes `bytes` into a new file `name` of the folder; its path, or an
    // empty text when it could not be written whole.
    std::string write(std::string_view name, std::string_view bytes);

private:
    explicit ScratchFolder(std::string path) : path_(std::move(path)) {}

    std::string path_;
    std::vector<std::string> files_;
};

}  // namespace tabweld::gui
