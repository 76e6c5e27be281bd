// Report channel: the variable's value, the check against the run's own
// files and the one write of the report.
#include "report_channel.h"

#include <cstdlib>

#include "platform.h"
#include "progress_channel.h"

namespace tabweld {

ReportChannel ReportChannel::fromEnvironment() {
    const std::optional<uint64_t> value = ProgressChannel::parseValue(std::getenv(platform::reportChannelVariable()));
    return ReportChannel(value ? platform::adoptChannel(*value) : -1);
}

bool ReportChannel::offRunFiles(std::initializer_list<int> runFiles) {
    if (channel_ >= 0 && platform::channelIsOneOf(channel_, runFiles)) channel_ = -1;
    return isOn();
}

void ReportChannel::send(std::string_view report) {
    if (channel_ < 0) return;
    if (!platform::writeWhole(channel_, report)) channel_ = -1;
}

}  // namespace tabweld
