// The board's per-frame update on a full 13 x 8 board with a tipped group:
// a plain frame (rise, tips, entry test, top test) and a frame in which a
// new bottom row enters.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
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
    void clearTopRow() {
        for (int c = 0; c < TeskLayer::kColumns; ++c) board_->clearCell(c, TeskLayer::kRows - 1);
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
        stage.clearTopRow();
        stage.layOut(0);
        ReleasePool::current().drain();
        state.ResumeTiming();
        stage.board()->update(kFrame);
    }
}
BENCHMARK(BM_BoardFrameWithRowEntry);

// Frames come 1/60 s apart in the game, not back to back: a pause between
// two measured frames lets the log's writer thread (which formats and
// writes a frame's lines) finish, as it does between real frames. The log
// overhead compares these two: paced, quiet or logging to a file (flushed
// once per frame, as the director does).
void rowEntryPaced(benchmark::State& state, bool logToFile) {
    BoardOnStage stage;
    char path[] = "/tmp/blockrise-bench-log-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0 || (logToFile && !Log::toFile(path))) {
        state.SkipWithError("no log file");
        return;
    }
    close(fd);
    Log::setQuiet(!logToFile);
    for (auto _ : state) {
        state.PauseTiming();
        stage.clearTopRow();
        stage.layOut(0);
        ReleasePool::current().drain();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        state.ResumeTiming();
        stage.board()->update(kFrame);
        Log::flush();
    }
    Log::setQuiet(true);
    Log::toStderr();
    unlink(path);
}
void BM_BoardFrameWithRowEntryPaced(benchmark::State& state) { rowEntryPaced(state, false); }
void BM_BoardFrameWithRowEntryPacedLoggedToFile(benchmark::State& state) { rowEntryPaced(state, true); }
BENCHMARK(BM_BoardFrameWithRowEntryPaced);
BENCHMARK(BM_BoardFrameWithRowEntryPacedLoggedToFile);

}  // namespace

BENCHMARK_MAIN();
