// EngineOutputCapture: what a run of the engine printed, held bounded: its
// first and its last bytes up to a fixed amount each, and the count of the
// bytes left out between them, so that an engine printing without end
// neither fills the memory nor the screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tabweld::gui {

class EngineOutputCapture {
public:
    static constexpr std::size_t defaultKeptBytes = 64 * 1024;

    explicit EngineOutputCapture(std::size_t keptBytes = defaultKeptBytes) : kept_(keptBytes) {}

    // Takes the next bytes of the output.
    void append(std::string_view bytes);

    // The first bytes (at most keptBytes).
    const std::string& head() const { return head_; }
    // The last bytes after the head (at most keptBytes).
    std::string_view tail() const;
    // Bytes taken in all.
    std::uint64_t total() const { return total_; }
    // Bytes between the head and the tail that were not kept.
    std::uint64_t omitted() const { return total_ - head_.size() - tail().size(); }

private:
    std::size_t kept_;
    std::string head_;
    // The tail is kept in a buffer of up to twice its size that drops its
    // older half when full: each byte is copied at most twice.
    std::string tail_;
    std::uint64_t total_ = 0;
};

}  // namespace tabweld::gui
