// Logging cost: the board logs several lines for every block it makes, so a
// row entering the board writes dozens of lines in one frame.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/system/Log.h"

namespace {

void LogLineToFile(benchmark::State& state) {
    eng::Log::setQuiet(false);
    eng::Log::toFile("/dev/null");
    int i = 0;
    for (auto _ : state) eng::log("TeskLayer::addTesks dx-%f,dy_%f", 80.0 * (i++ % 8), -880.0);
    eng::Log::flush();
    eng::Log::toStderr();
}
BENCHMARK(LogLineToFile);

void LogLineWhileQuiet(benchmark::State& state) {
    eng::Log::setQuiet(true);
    int i = 0;
    for (auto _ : state) eng::log("TeskLayer::addTesks dx-%f,dy_%f", 80.0 * (i++ % 8), -880.0);
}
BENCHMARK(LogLineWhileQuiet);

// One entering row: 8 blocks, about 6 lines each.
void LogRowOfBlocks(benchmark::State& state) {
    eng::Log::setQuiet(false);
    eng::Log::toFile("/dev/null");
    for (auto _ : state) {
        for (int c = 0; c < 8; ++c) {
            eng::log("creatNew-%f,-%f", 80.0 * c, -80.0);
            eng::log("TeskLayer::addTesk-1");
            eng::log("TeskLayer::addTesk-2");
            eng::log("TeskLayer::addTesk-5");
            eng::log("TeskLayer::getRandomItemI-1");
            eng::log("TeskLayer::addTesk-7");
        }
        eng::Log::flush();
    }
    eng::Log::toStderr();
}
BENCHMARK(LogRowOfBlocks);

// The same row on the engine thread (the one that flushes each frame): the
// lines are only recorded there and written by the log's writer thread.
void LogRowOfBlocksRecorded(benchmark::State& state) {
    eng::Log::setQuiet(false);
    eng::Log::toFile("/dev/null");
    eng::Log::flush();
    for (auto _ : state) {
        for (int c = 0; c < 8; ++c) {
            eng::log("creatNew-%f,-%f", 80.0 * c, -80.0);
            eng::log("TeskLayer::addTesk-1");
            eng::log("TeskLayer::addTesk-2");
            eng::log("TeskLayer::addTesk-5");
            eng::log("TeskLayer::getRandomItemI-1");
            eng::log("TeskLayer::addTesk-7");
        }
        eng::Log::flush();
    }
    eng::Log::toStderr();
}
BENCHMARK(LogRowOfBlocksRecorded);

}  // namespace

BENCHMARK_MAIN();
