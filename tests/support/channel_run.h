// A run of the engine beside one of its channels (progress, report): what
// it leaves (status, console text with its timestamps masked, output file),
// run with the channel's variable set to a value or unset, or with the
// variable naming a pipe that is read to its end; and the table of runs
// that must be the same with a channel and without.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "channel_pipe.h"
#include "console_text.h"
#include "engine_process.h"
#include "scratch_dir.h"

namespace tabweld::testing {

struct ChannelRunResult {
    int status = 0;
    std::string console;
    std::optional<std::string> output;  // none when no file was left

    bool operator==(const ChannelRunResult&) const = default;
};

inline void PrintTo(const ChannelRunResult& r, std::ostream* os) {
    *os << "status " << r.status << ", console \"" << r.console << "\", output "
        << (r.output ? "\"" + *r.output + "\"" : std::string("none"));
}

inline std::optional<std::string> fileIfAny(const std::string& path) {
    if (::access(path.c_str(), F_OK) != 0) return std::nullopt;
    return readFile(path);
}

// Runs an engine whose output is `outputPath` (removed first), with
// `variable` set to `value` in the child (none: unset), after the child's
// own step in `options`, if any.
inline ChannelRunResult runWithVariable(const std::vector<std::string>& args, const std::string& outputPath,
                                        const char* variable, std::optional<std::string> value,
                                        EngineOptions options = {}) {
    ::unlink(outputPath.c_str());
    const std::function<bool()> before = options.inChild;
    options.inChild = [before, value, variable] {
        if (before && !before()) return false;
        if (!value) return ::unsetenv(variable) == 0;
        return ::setenv(variable, value->c_str(), 1) == 0;
    };
    const EngineRun run = runEngine(args, options);
    return {run.status, maskTimestamps(run.console), fileIfAny(outputPath)};
}

// Runs with `variable` naming a pipe read to its end; what came through it
// in *channelText.
inline ChannelRunResult runWithChannelPipe(const std::vector<std::string>& args, const std::string& outputPath,
                                           const char* variable, std::string* channelText,
                                           EngineOptions options = {}) {
    ChannelPipe channel;
    options.inChild = [&channel, variable] { return channel.handOver(variable); };
    options.onStart = [&channel](pid_t) { channel.closeWriteEnd(); };
    channel.collect();
    ::unlink(outputPath.c_str());
    const EngineRun run = runEngine(args, options);
    *channelText = channel.collected();
    return {run.status, maskTimestamps(run.console), fileIfAny(outputPath)};
}

// A run whose console text, output and status must be the same with a
// channel and without, by its name in a table of such runs.
struct SameRunCase {
    const char* name;
    std::vector<std::string> args;
};

inline void PrintTo(const SameRunCase& c, std::ostream* os) { *os << c.name; }

inline std::string sameRunName(const ::testing::TestParamInfo<SameRunCase>& info) { return info.param.name; }

}  // namespace tabweld::testing
