// OutputEmptying: an existing output file emptied on a thread of its own
// while the run goes on with other work (the master load), finished before
// the first byte is written to it.
//
// Emptying a file takes the file system time in proportion to its size: a
// run that replaces yesterday's output of a gigabyte would otherwise spend
// that time before it reads a record.
#pragma once

#include <thread>

namespace tabweld {

class OutputEmptying {
public:
    // Starts emptying the file open as fd, through a descriptor of its own:
    // fd may be closed at any time. Where no thread (or no descriptor) can
    // be had, the file is emptied at once.
    explicit OutputEmptying(int fd);
    // Waits for the emptying to end.
    ~OutputEmptying();
    OutputEmptying(const OutputEmptying&) = delete;
    OutputEmptying& operator=(const OutputEmptying&) = delete;

    // Waits for the emptying to end. Returns false when it failed (the file
    // then still holds its old bytes).
    bool finish();

private:
    int fd_;  // its own descriptor, or -1
    bool emptied_ = false;
    std::thread thread_;
};

}  // namespace tabweld
