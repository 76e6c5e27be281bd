// EngineReports: the hand-off of an engine process's reports to the Qt event
// loop, for the run and the preview alike. It starts the engine through the
// platform's EngineProcess, whose output, progress and report bytes and end
// come on the process's own thread, and hands each, in order, to the
// handlers given from the event loop of the thread this object lives on.
// One process at a time: starting another, or ending it, drops whatever the
// one before still reports.
#pragma once

#include "engine_handlers.h"
#include "engine_process.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace tabweld::gui {

class EngineReports : public QObject {
    Q_OBJECT
public:
    explicit EngineReports(QObject* parent = nullptr);
    // A process still running is ended and waited for.
    ~EngineReports() override;

    // Starts the engine (a process of the one before still running is ended
    // first). False when the process could not be created; then no handler
    // is called.
    bool start(const EngineLaunch& launch, EngineHandlers handlers);
    // Ends a process still running at once, waits for it, and drops its
    // reports still queued.
    void end();
    // The process started last, while it is kept; else nullptr.
    EngineProcess* process() const { return process_.get(); }

private:
    // Queues `report` to this object's thread, for the process of
    // `generation` only.
    template <typename Report>
    void handOver(std::uint64_t generation, Report report);

    std::unique_ptr<EngineProcess> process_;
    EngineHandlers handlers_;
    std::uint64_t generation_ = 0;
};

}  // namespace tabweld::gui
