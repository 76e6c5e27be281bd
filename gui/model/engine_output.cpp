// The engine's output held as its first and last part.
#include "engine_output.h"

#include <algorithm>

namespace tabweld::gui {

// Fills the head first and sends the overflow to a tail buffer, from which tail() shows the last
// kept_ bytes.
void EngineOutputCapture::append(std::string_view bytes) {
    total_ += bytes.size();
    const std::size_t toHead = std::min(bytes.size(), kept_ - head_.size());
    head_.append(bytes.substr(0, toHead));
    bytes.remove_prefix(toHead);
    if (bytes.empty()) return;
    if (bytes.size() >= kept_) {
        tail_.assign(bytes.substr(bytes.size() - kept_));
        return;
    }
    // With kept_ 4, a tail of 6 and 3 new bytes, 5 old bytes go and 4 remain after the append.
    if (tail_.size() + bytes.size() > 2 * kept_) tail_.erase(0, tail_.size() - (kept_ - bytes.size()));
    tail_.append(bytes);
}

std::string_view EngineOutputCapture::tail() const {
    std::string_view tail(tail_);
    if (tail.size() > kept_) tail.remove_prefix(tail.size() - kept_);
    return tail;
}

}  // namespace tabweld::gui
