// EngineReports: an engine process's reports queued to the Qt event loop.
#include "engine_reports.h"

#include <string>
#include <utility>

namespace tabweld::gui {

EngineReports::EngineReports(QObject* parent) : QObject(parent) {}

EngineReports::~EngineReports() { end(); }

// The report runs on this object's thread once its turn comes; by then a
// newer process (or none) may have taken the handlers, and then it is
// dropped. A handler may start or end a process itself, so it is called
// from a copy.
template <typename Report>
void EngineReports::handOver(std::uint64_t generation, Report report) {
    QMetaObject::invokeMethod(
        this,
        [this, generation, report = std::move(report)] {
            if (generation == generation_) report(handlers_);
        },
        Qt::QueuedConnection);
}

bool EngineReports::start(const EngineLaunch& launch, EngineHandlers handlers) {
    end();
    handlers_ = std::move(handlers);
    const std::uint64_t generation = generation_;
    process_ = std::make_unique<EngineProcess>();
    const bool started = process_->start(
        launch,
        [this, generation](std::string_view bytes) {
            handOver(generation, [bytes = std::string(bytes)](const EngineHandlers& h) {
                if (auto output = h.output) output(bytes);
            });
        },
        [this, generation](const ProcessEnd& end) {
            handOver(generation, [end](const EngineHandlers& h) {
                if (auto finished = h.finished) finished(end);
            });
        },
        [this, generation](std::string_view bytes) {
            handOver(generation, [bytes = std::string(bytes)](const EngineHandlers& h) {
                if (auto progress = h.progress) progress(bytes);
            });
        },
        [this, generation](std::string_view bytes) {
            handOver(generation, [bytes = std::string(bytes)](const EngineHandlers& h) {
                if (auto report = h.report) report(bytes);
            });
        });
    if (!started) end();
    return started;
}

void EngineReports::end() {
    process_.reset();  // kills a process still running and waits for its thread
    ++generation_;
    handlers_ = {};
}

}  // namespace tabweld::gui
