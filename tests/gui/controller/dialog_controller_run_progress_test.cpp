// DialogController, the progress of a run: the engine is asked for its
// progress channel, its lines become what the progress window shows (told
// when the window opens and at its ticks, only when something changed),
// and nothing is told once the run is over. The test plays the engine's
// lines, the window's ticks and the clock.
#include "controller_fixture.h"
#include "progress_display_print.h"

#include <algorithm>
#include <chrono>

namespace tabweld::gui::test {
namespace {

using namespace std::chrono_literals;

class DialogControllerProgressTest : public DialogControllerTest {
protected:
    DialogControllerProgressTest() {
        installEngine();
        controller->setRunClock([this] { return now; });
        // A base file of 3000 bytes (its header and a filler line).
        loadFiles("code,name\r\n" + std::string(2987, 'x') + "\r\n", "code,price\r\n");
        controller->setRunTimings({1000, 3000});
    }
    void run() {
        controller->OnRun();
        ASSERT_EQ(view.launches.size(), 1u);
        ASSERT_TRUE(controller->running());
    }
    void after(std::chrono::milliseconds time) { now += time; }
    std::optional<ProgressDisplay> lastShown() const {
        if (view.progressStates.empty()) return std::nullopt;
        return view.progressStates.back();
    }

    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
};

TEST_F(DialogControllerProgressTest, ARunAsksForTheProgressChannel) {
    run();
    EXPECT_TRUE(view.launches[0].progress);
}

TEST_F(DialogControllerProgressTest, TheWindowShowsTheEnginesProgressWhenItOpensAndAtItsTicks) {
    run();
    controller->OnEngineProgress("master 0 1000\n");
    after(1000ms);
    // A line may come in pieces: only its whole counts.
    controller->OnEngineProgress("master 500 1000\nmaster 1");
    controller->OnProgressTick();  // no window yet: nothing told
    EXPECT_TRUE(view.progressStates.empty());
    controller->OnRunTimer(RunTimer::ShowProgress);
    ASSERT_TRUE(view.progressShown);
    ASSERT_EQ(view.progressStates.size(), 1u);
    EXPECT_EQ(view.progressStates[0],
              (ProgressDisplay{"マスタ読込中", 125, "経過時間　0:01", "残り時間　0:07"}));

    // A tick with nothing changed tells nothing; time passing does.
    controller->OnProgressTick();
    EXPECT_EQ(view.progressStates.size(), 1u);
    after(2000ms);
    controller->OnProgressTick();
    ASSERT_EQ(view.progressStates.size(), 2u);
    EXPECT_EQ(lastShown(), (ProgressDisplay{"マスタ読込中", 125, "経過時間　0:03", "残り時間　0:05"}));

    // The join: the bar goes on past the master's part.
    controller->OnEngineProgress("000 1000\njoin 0 3000\n");
    after(500ms);
    controller->OnEngineProgress("join 1500 3000\n");
    controller->OnProgressTick();
    EXPECT_EQ(lastShown(), (ProgressDisplay{"結合中", 625, "経過時間　0:03", "残り時間　0:01"}));
    EXPECT_EQ(view.progressStatesUnshown, 0);
}

// Without lines (an engine that does not report, a channel full of junk)
// the window shows the elapsed time, a moving bar and no remaining time.
TEST_F(DialogControllerProgressTest, AChannelWithoutProgressLinesShowsTheTimeAlone) {
    for (const std::string channel : {"", "junk\n\xff\xfe\nmaster x y\n", "master 1 2 "}) {
        view.progressStates.clear();
        view.launches.clear();
        run();
        controller->OnEngineProgress(channel);
        after(61s);
        controller->OnRunTimer(RunTimer::ShowProgress);
        EXPECT_EQ(lastShown(), (ProgressDisplay{"", std::nullopt, "経過時間　1:01", "残り時間　不明"}))
            << channel;
        controller->OnEngineFinished(ProcessEnd{});
        ASSERT_FALSE(controller->running());
    }
}

// Once the engine has ended, neither its late lines nor a late tick reach
// the window; a stopped run shows its progress until it has ended.
TEST_F(DialogControllerProgressTest, NothingIsToldAfterTheEnd) {
    for (const bool stopped : {false, true}) {
        view.progressStates.clear();
        view.launches.clear();
        run();
        controller->OnEngineProgress("master 0 1000\n");
        controller->OnRunTimer(RunTimer::ShowProgress);
        if (stopped) {
            controller->OnStopRun();
            EXPECT_EQ(view.askedToEnd, 1);
            after(1s);
            controller->OnEngineProgress("master 100 1000\n");
            controller->OnProgressTick();
            EXPECT_EQ(lastShown()->elapsed, "経過時間　0:01") << "a stopped run's window still goes on";
        }
        controller->OnEngineFinished(ProcessEnd{stopped, stopped ? 15 : 0, {}});
        EXPECT_FALSE(view.progressShown);
        const std::size_t told = view.progressStates.size();
        after(5s);
        controller->OnEngineProgress("master 1000 1000\njoin 0 3000\n");
        controller->OnProgressTick();
        EXPECT_EQ(view.progressStates.size(), told);
        EXPECT_EQ(view.progressStatesUnshown, 0);
        view.askedToEnd = 0;
    }
}

// The window's tick is the controller's own timer: started when the window
// opens, started again at each tick while it is shown, and a tick that
// fires after the run changes nothing.
TEST_F(DialogControllerProgressTest, TheControllerTicksTheWindowFourTimesASecond) {
    run();
    auto ticks = [this] {
        return std::count(view.timers.begin(), view.timers.end(), std::make_pair(RunTimer::ProgressTick, 250));
    };
    EXPECT_EQ(ticks(), 0) << "no window, no tick";
    controller->OnRunTimer(RunTimer::ShowProgress);
    EXPECT_EQ(ticks(), 1);
    after(2s);
    controller->OnRunTimer(RunTimer::ProgressTick);
    EXPECT_EQ(lastShown()->elapsed, "経過時間　0:02");
    EXPECT_EQ(ticks(), 2);
    controller->OnEngineFinished(ProcessEnd{});
    const std::size_t told = view.progressStates.size();
    after(2s);
    controller->OnRunTimer(RunTimer::ProgressTick);
    EXPECT_EQ(view.progressStates.size(), told);
    EXPECT_EQ(ticks(), 2);
}

}  // namespace
}  // namespace tabweld::gui::test
