// Progress channel: the variable's value, the line, the check against the
// run's own files and the writes that turn the channel off when they fail.
#include "progress_channel.h"

#include <cstdlib>

#include "platform.h"

namespace tabweld {

std::optional<uint64_t> ProgressChannel::parseValue(const char* text) {
    if (text == nullptr || *text == '\0') return std::nullopt;
    uint64_t value = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return std::nullopt;
        const uint64_t digit = static_cast<uint64_t>(*p - '0');
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

ProgressChannel ProgressChannel::fromEnvironment() {
    const std::optional<uint64_t> value = parseValue(std::getenv(platform::progressChannelVariable()));
    return ProgressChannel(value ? platform::adoptChannel(*value) : -1);
}

std::string ProgressChannel::lineFor(ProgressPhase phase, uint64_t done, std::optional<uint64_t> expected) {
    return progress_wire::lineFor(phase, done, expected);
}

bool ProgressChannel::offRunFiles(std::initializer_list<int> runFiles) {
    if (channel_ >= 0 && platform::channelIsOneOf(channel_, runFiles)) channel_ = -1;
    return isOn();
}

void ProgressChannel::send(std::string_view line) {
    if (channel_ < 0) return;
    if (platform::writeProgress(channel_, line) == platform::ProgressWrite::kBroken) channel_ = -1;
}

}  // namespace tabweld
