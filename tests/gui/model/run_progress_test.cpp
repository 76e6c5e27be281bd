// A run's progress as the progress window shows it: the phase, the bar
// (both phases weighted by their inputs' sizes), the elapsed and the
// remaining time, from the engine's reports at given times after the start.
#include "run_progress.h"
#include "case_name.h"
#include "progress_display_print.h"

#include <gtest/gtest.h>

#include <vector>

namespace tabweld::gui {
namespace {

constexpr std::uint64_t most = 18446744073709551615u;

struct Timed {
    ProgressReport report;
    std::int64_t atMs;
};

Timed master(std::uint64_t done, std::optional<std::uint64_t> size, std::int64_t atMs) {
    return {{RunPhase::Master, done, size}, atMs};
}
Timed join(std::uint64_t done, std::optional<std::uint64_t> size, std::int64_t atMs) {
    return {{RunPhase::Join, done, size}, atMs};
}

const std::string masterShown = "マスタ読込中";
const std::string joinShown = "結合中";
const std::string estimating = "残り時間　計算中";
const std::string unknown = "残り時間　不明";

struct EstimateCase {
    const char* name;
    std::optional<std::uint64_t> masterSize;  // as the dialog saw the files
    std::optional<std::uint64_t> baseSize;
    std::vector<Timed> reports;
    std::int64_t nowMs;
    ProgressDisplay shown;
};

class RunProgressTest : public ::testing::TestWithParam<EstimateCase> {};

TEST_P(RunProgressTest, ShowsPhaseBarAndTimes) {
    const EstimateCase& c = GetParam();
    RunProgress progress(c.masterSize, c.baseSize);
    for (const Timed& timed : c.reports) progress.take(timed.report, timed.atMs);
    EXPECT_EQ(progress.display(c.nowMs), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunProgressTest,
    ::testing::Values(
        // Nothing reported (yet, or by an engine that does not report).
        EstimateCase{"NoReport", 1000, 3000, {}, 1500, {"", std::nullopt, "経過時間　0:01", unknown}},
        // 500 of 1000 master bytes in 1 s: 3500 bytes left of 4000 at the
        // same rate.
        EstimateCase{"MasterHalfRead", 1000, 3000, {master(0, 1000, 0), master(500, 1000, 1000)}, 1000,
                     {masterShown, 125, "経過時間　0:01", "残り時間　0:07"}},
        // Between reports the remaining time counts down.
        EstimateCase{"CountsDownBetweenReports", 1000, 3000, {master(0, 1000, 0), master(500, 1000, 1000)},
                     3000, {masterShown, 125, "経過時間　0:03", "残り時間　0:05"}},
        // Too soon for a rate.
        EstimateCase{"TooSoonForARate", 1000, 3000, {master(0, 1000, 0), master(100, 1000, 200)}, 200,
                     {masterShown, 25, "経過時間　0:00", estimating}},
        // The join at its own rate: 1500 bytes in 0.5 s, 1500 left; a
        // part of a second shows as a whole one.
        EstimateCase{"JoinAtItsOwnRate", 1000, 3000,
                     {master(0, 1000, 0), master(1000, 1000, 2000), join(0, 3000, 2000), join(1500, 3000, 2500)},
                     2600, {joinShown, 625, "経過時間　0:02", "残り時間　0:01"}},
        EstimateCase{"JoinJustBegun", 1000, 3000, {master(1000, 1000, 0), join(0, 3000, 2000)}, 2000,
                     {joinShown, 250, "経過時間　0:02", estimating}},
        EstimateCase{"Finished", 1000, 3000, {master(1000, 1000, 0), join(0, 3000, 1000), join(3000, 3000, 2000)},
                     2000, {joinShown, 1000, "経過時間　0:02", "残り時間　0:00"}},
        // The engine's sizes count, not what the dialog saw before.
        EstimateCase{"EnginesSizesCount", 1, 3000, {master(0, 1000, 0), master(500, 1000, 1000)}, 1000,
                     {masterShown, 125, "経過時間　0:01", "残り時間　0:07"}},
        // A base read from a pipe: no bar, no remaining time.
        EstimateCase{"BaseFromAPipe", 1000, std::nullopt, {master(0, 1000, 0), master(500, 1000, 1000)}, 1000,
                     {masterShown, std::nullopt, "経過時間　0:01", unknown}},
        EstimateCase{"BaseSizeNotKnownToTheEngine", 1000, 3000, {master(1000, 1000, 0), join(100, std::nullopt, 1000)},
                     1000, {joinShown, std::nullopt, "経過時間　0:01", unknown}},
        // A master from a pipe: what it read is its size once it is over.
        EstimateCase{"MasterFromAPipe", std::nullopt, 3000,
                     {master(0, std::nullopt, 0), master(1000, std::nullopt, 1000), join(0, 3000, 1000),
                      join(1500, 3000, 2000)},
                     2000, {joinShown, 625, "経過時間　0:02", "残り時間　0:01"}},
        EstimateCase{"MasterFromAPipeWhileRead", std::nullopt, 3000,
                     {master(0, std::nullopt, 0), master(1000, std::nullopt, 1000)}, 1000,
                     {masterShown, std::nullopt, "経過時間　0:01", unknown}},
        // Counts not to be trusted: beyond the size, going back, a phase
        // already over.
        EstimateCase{"DoneBeyondTheSize", 1000, 3000, {master(0, 1000, 0), master(9000, 1000, 1000)}, 1000,
                     {masterShown, 250, "経過時間　0:01", "残り時間　0:03"}},
        EstimateCase{"CountGoingBack", 1000, 3000, {master(0, 1000, 0), master(500, 1000, 1000), master(100, 1000, 1000)},
                     1000, {masterShown, 125, "経過時間　0:01", "残り時間　0:07"}},
        EstimateCase{"MasterAfterTheJoin", 1000, 3000,
                     {master(1000, 1000, 0), join(0, 3000, 1000), master(0, 1000, 1500)}, 1000,
                     {joinShown, 250, "経過時間　0:01", estimating}},
        // Sizes as large as 64 bits hold: no overflow, and an estimate of
        // ages is none.
        EstimateCase{"LargestSizes", most, most, {master(0, most, 0), master(1, most, 1000)}, 1000,
                     {masterShown, 0, "経過時間　0:01", estimating}},
        EstimateCase{"EmptyFiles", 0, 0, {master(0, 0, 0), join(0, 0, 0)}, 0,
                     {joinShown, std::nullopt, "経過時間　0:00", estimating}},
        // Minutes go on past an hour, as the elapsed time does.
        EstimateCase{"LongRun", 100000, 100000, {master(0, 100000, 0), master(1000, 100000, 61000)}, 3725000,
                     {masterShown, 5, "経過時間　62:05", "残り時間　141:15"}}),
    test::caseName);

}  // namespace
}  // namespace tabweld::gui
