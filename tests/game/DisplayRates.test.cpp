// The pacer against real display clocks: frames at a display's refresh rate,
// each read with some jitter (vsync, requestAnimationFrame and the phone's
// choreographer all report a time a little off the refresh). A 60 Hz display
// must give one step every frame, 120 Hz one every other frame, 30 Hz two a
// frame, whatever the jitter; other rates keep their pattern but for a few
// frames; a slightly slow display (59.94 Hz) is caught up by a rare extra step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "FramePacer.h"

namespace {

constexpr double kSeconds = 60.0;

// Steps per frame for `seconds` of frames at `hz`, each clock reading off
// by up to `jitterMs` either way (seeded: the same every run).
std::vector<int> stepsPerFrame(double hz, double jitterMs, double seconds = kSeconds) {
    srand48(30);
    FramePacer pacer;
    const double origin = 5000.0;
    pacer.stepsDue(origin);
    const int frames = static_cast<int>(std::lround(hz * seconds));
    std::vector<int> steps;
    steps.reserve(static_cast<std::size_t>(frames));
    for (int i = 1; i <= frames; ++i) {
        const double jitter = (drand48() * 2.0 - 1.0) * jitterMs / 1000.0;
        steps.push_back(pacer.stepsDue(origin + i / hz + jitter));
    }
    return steps;
}

// Frames that start a run of the pattern's length whose steps do not add up
// to the pattern's: where the motion is uneven (a frame with no step beside
// one with two), whatever the pattern's phase.
int framesOffPattern(const std::vector<int>& steps, const std::vector<int>& pattern) {
    int perPeriod = 0;
    for (int s : pattern) perPeriod += s;
    const std::size_t period = pattern.size();
    int off = 0;
    for (std::size_t i = 0; i + period <= steps.size(); ++i) {
        int sum = 0;
        for (std::size_t k = 0; k < period; ++k) sum += steps[i + k];
        off += sum != perPeriod;
    }
    return off;
}

int totalSteps(const std::vector<int>& steps) {
    int total = 0;
    for (int s : steps) total += s;
    return total;
}

struct Rate {
    double hz;
    std::vector<int> pattern;  // steps per frame, repeated
    int offExact;              // frames off it on a clock with no jitter
    int offAt03ms;             // at most, with 0.3 ms of jitter
    int offAt1ms;              // at most, with 1 ms
};

// The frames off are those of a 60 s run with this seed: the first few
// frames, while the refresh is learnt, and at 59.94 Hz the three extra steps.
const Rate kRates[] = {
    {30.0, {2}, 0, 0, 0},
    {50.0, {1, 1, 1, 1, 2}, 0, 0, 1},
    {59.94, {1}, 3, 3, 3},
    {60.0, {1}, 0, 0, 0},
    {75.0, {1, 1, 1, 1, 0}, 0, 0, 1},
    {90.0, {1, 1, 0}, 0, 1, 1},
    {120.0, {1, 0}, 0, 0, 0},
    {144.0, {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0}, 0, 1, 1},
};

TEST(DisplayRates, EachRateKeepsItsPatternOfStepsThroughClockJitter) {
    for (const Rate& rate : kRates) {
        SCOPED_TRACE(testing::Message() << rate.hz << " Hz");
        const std::vector<int> exact = stepsPerFrame(rate.hz, 0.0);
        EXPECT_EQ(framesOffPattern(exact, rate.pattern), rate.offExact);
        const struct {
            double jitterMs;
            int mostOff;
        } jitters[] = {{0.3, rate.offAt03ms}, {1.0, rate.offAt1ms}};
        for (const auto& j : jitters) {
            SCOPED_TRACE(testing::Message() << "jitter " << j.jitterMs << " ms");
            const std::vector<int> steps = stepsPerFrame(rate.hz, j.jitterMs);
            EXPECT_LE(framesOffPattern(steps, rate.pattern), j.mostOff);
            // Off or not, a minute of frames is a minute of play, within a step.
            EXPECT_NEAR(totalSteps(steps), 60.0 * kSeconds, 1.0);
        }
    }
}

TEST(DisplayRates, ASlowDisplayIsCaughtUpByARareSingleExtraStepAndAFastOneByAMissingStep) {
    for (const double hz : {59.94, 60.06}) {
        SCOPED_TRACE(testing::Message() << hz << " Hz");
        const std::vector<int> steps = stepsPerFrame(hz, 1.0);
        const int correction = hz < 60.0 ? 2 : 0;
        std::vector<std::size_t> corrections;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i] == 1) continue;
            EXPECT_EQ(steps[i], correction) << "frame " << i;
            corrections.push_back(i);
        }
        // 0.06 Hz off: one correction every 1000 frames or so, never two close together.
        EXPECT_GE(corrections.size(), 3u);
        EXPECT_LE(corrections.size(), 4u);
        for (std::size_t c = 1; c < corrections.size(); ++c) EXPECT_GT(corrections[c] - corrections[c - 1], 900u);
    }
}

TEST(DisplayRates, AStallCatchesUpAtMostFiveStepsAndLetsTheRestGo) {
    FramePacer pacer;
    pacer.stepsDue(10.0);
    double now = 10.0;
    for (int i = 0; i < 60; ++i) EXPECT_EQ(pacer.stepsDue(now += 1.0 / 60), 1);
    EXPECT_EQ(pacer.stepsDue(now += 2.0), FramePacer::kMaxStepsPerFrame);
    // The rest is not owed: the next frames are even again.
    for (int i = 0; i < 60; ++i) EXPECT_EQ(pacer.stepsDue(now += 1.0 / 60), 1);
    EXPECT_EQ(pacer.stepsDue(now += 3.5 / 60), 3) << "a short stall is paid back whole";
    EXPECT_EQ(pacer.stepsDue(now += 1.0 / 60), 1);
}

}  // namespace
