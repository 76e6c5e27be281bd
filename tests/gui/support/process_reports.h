// ProcessReports: what an EngineProcess reported from its own thread (its
// output, its progress and report channels, its end), collected for a test, which waits
// for them with bounded waits. Shared by the platform tests of every system.
#pragma once

#include "engine_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tabweld::gui::test {

class ProcessReports {
public:
    // How long a wait lasts at most: a process's start on a busy machine,
    // under Wine too. Only a bound; nothing depends on how soon it comes.
    static constexpr auto generous = std::chrono::minutes(2);

    EngineProcess::OutputHandler output() {
        return [this](std::string_view bytes) {
            const std::lock_guard<std::mutex> lock(mutex_);
            EXPECT_FALSE(end_.has_value()) << "output after the end";
            text_.append(bytes);
            changed_.notify_all();
        };
    }
    // The progress channel's bytes, which all come before the end too.
    EngineProcess::ProgressHandler progress() {
        return [this](std::string_view bytes) {
            const std::lock_guard<std::mutex> lock(mutex_);
            EXPECT_FALSE(end_.has_value()) << "progress after the end";
            progress_.append(bytes);
        };
    }
    // The report channel's bytes, likewise all before the end.
    EngineProcess::ReportHandler report() {
        return [this](std::string_view bytes) {
            const std::lock_guard<std::mutex> lock(mutex_);
            EXPECT_FALSE(end_.has_value()) << "report after the end";
            report_.append(bytes);
        };
    }
    EngineProcess::EndHandler end() {
        return [this](const ProcessEnd& end) {
            const std::lock_guard<std::mutex> lock(mutex_);
            EXPECT_FALSE(end_.has_value()) << "a second end";
            end_ = end;
            changed_.notify_all();
        };
    }
    // Waits until the output holds `text`; false after the bound, or once
    // the process has ended without it.
    bool waitForOutput(const std::string& text) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, generous, [&] { return text_.find(text) != std::string::npos || end_; });
        return text_.find(text) != std::string::npos;
    }
    // Waits for the end; nothing after the bound.
    std::optional<ProcessEnd> waitForEnd() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, generous, [&] { return end_.has_value(); });
        return end_;
    }
    std::string text() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return text_;
    }
    std::string progressText() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return progress_;
    }
    std::string reportText() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return report_;
    }
    // The output's items, each ended by a zero byte.
    std::vector<std::string> items() {
        const std::string all = text();
        std::vector<std::string> split;
        for (std::size_t start = 0, end; (end = all.find('\0', start)) != std::string::npos; start = end + 1)
            split.push_back(all.substr(start, end - start));
        return split;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string text_;
    std::string progress_;
    std::string report_;
    std::optional<ProcessEnd> end_;
};

}  // namespace tabweld::gui::test
