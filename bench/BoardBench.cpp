// The board's per-frame update on a full 13 x 8 board with a tipped group:
// a plain frame (rise, tips, entry test, top test) and a frame in which a
// new bottom row enters.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <unistd.h>

#include "TeskLayer.h"
#include "engine/Engine.h"

using namespace eng;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A running scene holding one full board, laid out with row 0 at `base`.
class BoardOnStage {
public:
    BoardOnStage() {
        Log::setQuiet(true);
        AssetFiles::setRoot(BLOCKRISE_ASSET_DIR);
        AudioEngine::installBackend(nullptr);
        View::shared()->setFrameSize(640, 960);
        View::shared()->setDesignResolutionSize(640, 960, ResolutionPolicy::ExactFit);
        Director& d = Director::instance();
        d.reset();
        d.setView(View::shared());
        SpriteFrameCache::shared().addAtlas("game.plist");
        Scene* scene = Scene::create();
        d.runWithScene(scene);
        d.mainLoop();
        board_ = TeskLayer::create();
        scene->addChild(board_);
        board_->initProperties();
        board_->setSpeed(1.0f);
        layOut(-160);
        board_->setTargetKind(6);
        board_->dealWithTouch(Vec2(340, 480));
    }
    ~BoardOnStage() {
        Director::instance().reset();
        ReleasePool::current().drain();
    }

    TeskLayer* board() const { return board_; }

    void layOut(float base) {
        for (int r = 0; r < TeskLayer::kRows; ++r) {
            for (int c = 0; c < TeskLayer::kColumns; ++c) {
                if (Tesk* block = board_->getTesk(c, r)) {
                    block->stopAllActions();
                    block->setPosition(80.0f * c, 80.0f * r + base);
                }
            }
        }
    }
    // The top row emptied and row 0 at the bottom edge: the next update brings a row in.
    void readyForRowEntry() {
        for (int c = 0; c < TeskLayer::kColumns; ++c) board_->clearCell(c, TeskLayer::kRows - 1);
        layOut(0);
        ReleasePool::current().drain();
    }

private:
    TeskLayer* board_ = nullptr;
};

void BM_BoardFrame(benchmark::State& state) {
    BoardOnStage stage;
    int frame = 0;
    for (auto _ : state) {
        stage.board()->update(kFrame);
        // Put the rows back long before the next row would enter.
        if (++frame == 200) {
            frame = 0;
            stage.layOut(-160);
        }
    }
}
BENCHMARK(BM_BoardFrame);

void BM_BoardFrameWithRowEntry(benchmark::State& state) {
    BoardOnStage stage;
    for (auto _ : state) {
        state.PauseTiming();
        stage.readyForRowEntry();
        state.ResumeTiming();
        stage.board()->update(kFrame);
    }
}
BENCHMARK(BM_BoardFrameWithRowEntry);

// The log's cost on a row-entry frame. Frames come 1/60 s apart in the
// game, not back to back: a pause before each measured frame lets the log's
// writer thread do its work, as between real frames. Quiet and logging to a file
// (flushed once per frame, as the director does) take turns in one run, so
// the machine's drift between runs (several per cent here) falls on both.
// Counters: quiet_us and logged_us per frame, overhead_pct between them.
void BM_RowEntryLogOverhead(benchmark::State& state) {
    BoardOnStage stage;
    char path[] = "/tmp/blockrise-bench-log-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0 || !Log::toFile(path)) {
        state.SkipWithError("no log file");
        return;
    }
    close(fd);
    using Clock = std::chrono::steady_clock;
    Clock::duration spent[2] = {};  // quiet, logged
    std::int64_t turn = 0;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const bool logged = (turn + k) % 2 == 1;  // the order swaps every iteration
            stage.readyForRowEntry();
            Log::setQuiet(!logged);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            const Clock::time_point start = Clock::now();
            stage.board()->update(kFrame);
            Log::flush();
            spent[logged] += Clock::now() - start;
        }
        ++turn;
    }
    const auto perFrameUs = [&state](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(state.iterations());
    };
    state.counters["quiet_us"] = perFrameUs(spent[0]);
    state.counters["logged_us"] = perFrameUs(spent[1]);
    state.counters["overhead_pct"] = (perFrameUs(spent[1]) / perFrameUs(spent[0]) - 1.0) * 100.0;
    Log::setQuiet(true);
    Log::toStderr();
    unlink(path);
}
BENCHMARK(BM_RowEntryLogOverhead);

}  // namespace

BENCHMARK_MAIN();
