// EngineReports: an engine process's reports queued for a window's thread.
#include "engine_reports.h"

#include <utility>

namespace tabweld::gui::win32 {

EngineReports::~EngineReports() { process_.reset(); }

// On the reader thread. Bytes of the same kind as the last report waiting
// join it.
void EngineReports::queue(Report report) {
    bool wasEmpty = false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        wasEmpty = waiting_.empty();
        if (!wasEmpty && report.kind != Report::Kind::End && waiting_.back().kind == report.kind)
            waiting_.back().bytes += report.bytes;
        else
            waiting_.push_back(std::move(report));
    }
    if (wasEmpty) PostMessageW(window_, message_, 0, 0);
}

bool EngineReports::start(const EngineLaunch& launch, EngineHandlers handlers) {
    end();
    handlers_ = std::move(handlers);
    process_ = std::make_unique<EngineProcess>();
    const bool started = process_->start(
        launch, [this](std::string_view bytes) { queue({Report::Kind::Output, std::string(bytes), {}}); },
        [this](const ProcessEnd& end) { queue({Report::Kind::End, {}, end}); },
        [this](std::string_view bytes) { queue({Report::Kind::Progress, std::string(bytes), {}}); },
        [this](std::string_view bytes) { queue({Report::Kind::Report, std::string(bytes), {}}); });
    if (!started) end();
    return started;
}

void EngineReports::end() {
    process_.reset();  // kills a process still running; its thread queues nothing more
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        waiting_.clear();
    }
    ++generation_;
    handlers_ = {};
}

void EngineReports::deliver() {
    std::deque<Report> reports;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        reports.swap(waiting_);
    }
    const std::uint64_t generation = generation_;
    for (const Report& report : reports) {
        if (generation != generation_) return;  // ended by a handler: the rest is not its
        switch (report.kind) {
        case Report::Kind::Output:
            if (auto output = handlers_.output) output(report.bytes);
            break;
        case Report::Kind::Progress:
            if (auto progress = handlers_.progress) progress(report.bytes);
            break;
        case Report::Kind::Report:
            if (auto channel = handlers_.report) channel(report.bytes);
            break;
        case Report::Kind::End:
            if (auto finished = handlers_.finished) finished(report.end);
            break;
        }
    }
}

}  // namespace tabweld::gui::win32
