// EngineHandlers: where the reports of an engine process go, the same for
// the run and the preview: its console output, its progress channel's and
// its report channel's bytes, each piece in order, and its end once after
// the last. Each toolkit's hand-off to its UI thread calls them there; the
// controller makes them, so the front ends only pass them on.
#pragma once

#include "engine_process.h"

#include <functional>
#include <string_view>

namespace tabweld::gui {

// A handler left empty drops its reports.
struct EngineHandlers {
    std::function<void(std::string_view bytes)> output;
    std::function<void(std::string_view bytes)> progress;  // the progress channel's bytes
    std::function<void(std::string_view bytes)> report;    // the report channel's bytes
    std::function<void(const ProcessEnd& end)> finished;
};

}  // namespace tabweld::gui
