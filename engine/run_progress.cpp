// Run progress: the reporter thread, the queue of channel lines and the
// terminal line's erasing before console text.
#include "run_progress.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "console.h"
#include "platform.h"
#include "progress_line.h"

namespace tabweld {
namespace {

using Clock = std::chrono::steady_clock;

// How often the reporter looks at the counter: at most four channel lines
// a second.
constexpr auto kTick = std::chrono::milliseconds(250);
// A run shorter than this draws no terminal line.
constexpr auto kLineAfter = std::chrono::seconds(1);
// finish() waits for the last lines unless one write has been stuck this
// long: a pipe (on Windows) whose reader takes nothing.
constexpr auto kStuckWrite = std::chrono::seconds(1);

}  // namespace

struct RunProgress::State {
    explicit State(ProgressChannel c) : channel(c) {}

    std::mutex mutex;
    std::condition_variable wake;   // the reporter waits here
    std::condition_variable ended;  // finish() waits here for the reporter

    // The reporter's alone once it runs (no lock needed).
    ProgressChannel channel;
    bool channelWanted = channel.isOn();  // fixed before the reporter starts

    // Under the lock.
    std::optional<ProgressLine> line;  // when a terminal line is wanted
    bool drawing = true;               // until console text is written during a phase
    std::deque<std::string> queued;    // channel lines, in order
    bool phaseActive = false;
    ProgressPhase phase = ProgressPhase::kMaster;
    std::optional<uint64_t> expected;
    uint64_t lastQueued = 0;
    Clock::time_point runStart = Clock::now();
    Clock::time_point phaseStart;
    bool finishing = false;
    bool reporterEnded = false;
    bool writing = false;  // the reporter is in a channel write ...
    Clock::time_point writeStart;  // ... since then

    // The pass's count of bytes read, stored once per block read.
    std::atomic<uint64_t> counter{0};

    std::thread reporter;

    void queue(uint64_t done) {
        if (!channelWanted) return;
        queued.push_back(ProgressChannel::lineFor(phase, done, expected));
        lastQueued = done;
    }

    // A look at the counter: a channel line when it has moved, the terminal
    // line redrawn once the run has lasted a second.
    void tick(Clock::time_point now) {
        if (!phaseActive) return;
        const uint64_t done = counter.load(std::memory_order_relaxed);
        if (done != lastQueued && channel.isOn()) queue(done);
        if (line && drawing && now - runStart >= kLineAfter) {
            line->draw(phase, done, expected, std::chrono::duration<double>(now - phaseStart).count());
        }
    }

    void report() {
        std::unique_lock<std::mutex> lock(mutex);
        Clock::time_point nextTick = Clock::now() + kTick;
        for (;;) {
            wake.wait_until(lock, nextTick, [this] { return finishing || !queued.empty(); });
            const Clock::time_point now = Clock::now();
            if (now >= nextTick) {
                tick(now);
                nextTick = now + kTick;
            }
            // Written with the lock released: the run queues lines and erases
            // the terminal line meanwhile.
            while (!queued.empty()) {
                const std::string text = std::move(queued.front());
                queued.pop_front();
                writing = true;
                writeStart = Clock::now();
                lock.unlock();
                channel.send(text);
                lock.lock();
                writing = false;
            }
            if (finishing) break;
        }
        reporterEnded = true;
        ended.notify_all();
    }
};

namespace {

// Before console text: the terminal line goes, and during a phase it is
// drawn no more (the text is a failure's message, which it must not cover).
void eraseBeforeConsoleText(void* context) {
    auto* state = static_cast<RunProgress::State*>(context);
    std::lock_guard<std::mutex> lock(state->mutex);
    if (!state->line) return;
    state->line->erase();
    if (state->phaseActive) state->drawing = false;
}

}  // namespace

RunProgress::RunProgress() {
    ProgressChannel channel = ProgressChannel::fromEnvironment();
    const bool lineWanted = platform::progressLineWanted();
    if (!channel.isOn() && !lineWanted) return;
    state_ = std::make_shared<State>(channel);
    if (lineWanted) {
        state_->line.emplace(consoleEncoding());
        setBeforeConsoleWrite(eraseBeforeConsoleText, state_.get());
    }
}

RunProgress::~RunProgress() { finish(); }

void RunProgress::offRunFiles(std::initializer_list<int> runFiles) {
    if (!state_ || !state_->channelWanted || state_->channel.offRunFiles(runFiles)) return;
    state_->channelWanted = false;
    // Without a terminal line there is nothing left to tell: no reporter.
    if (!state_->line) state_.reset();
}

std::atomic<uint64_t>* RunProgress::beginPhase(ProgressPhase phase, std::optional<uint64_t> expected) {
    if (!state_) return nullptr;
    if (!state_->reporter.joinable()) {
        try {
            // Stop requests stay with the main thread (platform.h).
            const platform::StopRequestsHeldBack heldBack;
            state_->reporter = std::thread([state = state_] { state->report(); });
        } catch (const std::exception&) {
            // No thread: the run goes on without telling its progress.
            setBeforeConsoleWrite(nullptr, nullptr);
            state_.reset();
            return nullptr;
        }
    }
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->phase = phase;
        state_->expected = expected;
        state_->counter.store(0, std::memory_order_relaxed);
        state_->phaseStart = Clock::now();
        state_->phaseActive = true;
        state_->queue(0);
    }
    state_->wake.notify_all();
    return &state_->counter;
}

void RunProgress::endPhase() {
    if (!state_) return;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (!state_->phaseActive) return;
        // The phase's last line, unless the last one queued already said
        // as much (a tick that saw the count complete, or an empty input).
        const uint64_t done = state_->counter.load(std::memory_order_relaxed);
        if (done != state_->lastQueued) state_->queue(done);
        state_->phaseActive = false;
    }
    state_->wake.notify_all();
}

void RunProgress::finish() {
    if (!state_) return;
    endPhase();
    setBeforeConsoleWrite(nullptr, nullptr);
    std::unique_lock<std::mutex> lock(state_->mutex);
    if (state_->line) state_->line->erase();
    state_->line.reset();
    state_->finishing = true;
    state_->wake.notify_all();
    if (state_->reporter.joinable()) {
        // The last lines are written unless the channel has stopped taking
        // them: then the reporter is left in its write, and ends with the
        // process.
        while (!state_->reporterEnded &&
               !(state_->writing && Clock::now() - state_->writeStart >= kStuckWrite)) {
            state_->ended.wait_for(lock, kTick);
        }
        const bool ended = state_->reporterEnded;
        lock.unlock();
        if (ended) {
            state_->reporter.join();
        } else {
            state_->reporter.detach();
        }
    } else {
        lock.unlock();
    }
    state_.reset();
}

}  // namespace tabweld
