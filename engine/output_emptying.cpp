// Output emptying: the truncation on its own thread, or at once.
#include "output_emptying.h"

#include <exception>

#include "platform.h"

namespace tabweld {

OutputEmptying::OutputEmptying(int fd) : fd_(platform::duplicateFile(fd)) {
    if (fd_ < 0) {
        emptied_ = platform::truncateFile(fd, 0);
        return;
    }
    try {
        const platform::StopRequestsHeldBack heldBack;  // the thread starts with them held back
        thread_ = std::thread([this] { emptied_ = platform::truncateFile(fd_, 0); });
    } catch (const std::exception&) {
        // No thread (std::system_error), or no memory to start one.
        emptied_ = platform::truncateFile(fd_, 0);
    }
}

OutputEmptying::~OutputEmptying() {
    finish();
    if (fd_ >= 0) platform::closeFile(fd_);
}

bool OutputEmptying::finish() {
    if (thread_.joinable()) thread_.join();
    return emptied_;
}

}  // namespace tabweld
