// A pipe for one of the engine's channels: its write end goes to the engine
// as a descriptor of a chosen number (with TABWELD_PROGRESS_FD or
// TABWELD_REPORT_FD set),
// its read end is read by a thread of the test until the engine's end, or
// read line by line by the test itself.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tabweld::testing {

// The descriptor number the engine gets its channel on: above the three
// standard ones and the run's own files (3 to 5).
constexpr int kChannelFd = 9;

// In the child, before exec: puts `fd` at descriptor `target` for the
// program it runs. dup2 leaves a descriptor that already has that number
// as it is, close-on-exec flag and all, so then the flag is cleared instead:
// which number an open takes depends on the descriptors the test inherited
// (a make job server's, say).
inline bool placeAt(int fd, int target) {
    if (fd < 0) return false;
    if (fd == target) return ::fcntl(fd, F_SETFD, 0) == 0;
    return ::dup2(fd, target) == target;
}

// Generous: a run of the engine on a busy machine.
constexpr auto kPatience = std::chrono::seconds(120);

class ChannelPipe {
public:
    ChannelPipe() {
        if (::pipe2(fds_, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    }
    ~ChannelPipe() {
        closeWriteEnd();
        if (collector_.joinable()) collector_.join();
        closeReadEnd();
    }
    ChannelPipe(const ChannelPipe&) = delete;
    ChannelPipe& operator=(const ChannelPipe&) = delete;

    int readEnd() const { return fds_[0]; }
    int writeEnd() const { return fds_[1]; }

    // In the child, before exec: the write end as kChannelFd, named by the
    // variable (the progress channel's, or the report channel's).
    // Async-signal-safe but for setenv (the test process has no other thread
    // at fork).
    bool handOver(const char* variable = "TABWELD_PROGRESS_FD") const {
        return placeAt(fds_[1], kChannelFd) && ::setenv(variable, "9", 1) == 0;
    }

    // In the test once the child runs: only the engine holds the write end,
    // so the read end sees its end when the engine ends.
    void closeWriteEnd() {
        if (fds_[1] >= 0) ::close(fds_[1]);
        fds_[1] = -1;
    }
    void closeReadEnd() {
        if (fds_[0] >= 0) ::close(fds_[0]);
        fds_[0] = -1;
    }

    // Reads everything until the end, on a thread of its own.
    void collect() {
        collector_ = std::thread([this] {
            char buffer[4096];
            for (;;) {
                const ssize_t n = ::read(fds_[0], buffer, sizeof buffer);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) return;
                collected_.append(buffer, static_cast<size_t>(n));
            }
        });
    }
    // What collect() read, once the engine has ended.
    std::string collected() {
        if (collector_.joinable()) collector_.join();
        return collected_;
    }

    // The next whole line read by the test itself (without collect), or
    // nothing when the channel ended or none came in kPatience.
    std::optional<std::string> nextLine() {
        const auto until = std::chrono::steady_clock::now() + kPatience;
        for (;;) {
            const size_t end = pending_.find('\n');
            if (end != std::string::npos) {
                std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            struct pollfd p {fds_[0], POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds_[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return std::nullopt;
            pending_.append(buffer, static_cast<size_t>(n));
        }
    }

private:
    int fds_[2] = {-1, -1};
    std::thread collector_;
    std::string collected_;
    std::string pending_;
};

// One progress line taken apart.
struct ProgressLineFields {
    std::string phase;
    unsigned long long done = 0;
    std::optional<unsigned long long> expected;  // none for "-"
};

// The fields of "<phase> <done> <expected>", or nothing for any other line.
inline std::optional<ProgressLineFields> parseProgressLine(const std::string& line) {
    const size_t first = line.find(' ');
    const size_t second = first == std::string::npos ? std::string::npos : line.find(' ', first + 1);
    if (second == std::string::npos || line.find(' ', second + 1) != std::string::npos) return std::nullopt;
    auto number = [](const std::string& text) -> std::optional<unsigned long long> {
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
        return std::strtoull(text.c_str(), nullptr, 10);
    };
    ProgressLineFields fields;
    fields.phase = line.substr(0, first);
    const std::optional<unsigned long long> done = number(line.substr(first + 1, second - first - 1));
    if (!done) return std::nullopt;
    fields.done = *done;
    const std::string expected = line.substr(second + 1);
    if (expected != "-") {
        fields.expected = number(expected);
        if (!fields.expected) return std::nullopt;
    }
    return fields;
}

// The lines of a channel's text; a text that does not end in a line feed
// gets an empty last line, which parses as no line.
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

}  // namespace tabweld::testing
