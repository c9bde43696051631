// The board's per-frame update on a full 13 x 8 board with a tipped group:
// a plain frame (rise, tips, entry test, top test) and a frame in which a
// new bottom row enters, quiet and with the log going to a file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <unistd.h>
#include <cstdint>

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
        Director& d = Director::shared();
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
        board_->setTargetKind(kShapeT);
        board_->dealWithTouch(Vec2(340, 480));
    }
    ~BoardOnStage() {
        Director::shared().reset();
        ReleasePool::shared().drain();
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
        ReleasePool::shared().drain();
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

// A row-entry frame with every line the board writes going to a file, and
// the log flushed after it as the director flushes it after each frame.
void BM_BoardFrameWithRowEntryLoggedToFile(benchmark::State& state) {
    BoardOnStage stage;
    char path[] = "/tmp/blockrise-bench-log-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0 || !Log::toFile(path)) {
        state.SkipWithError("no log file");
        return;
    }
    close(fd);
    Log::setQuiet(true);  // off the terminal only: the file gets every line
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        stage.readyForRowEntry();
        if (++frames % 1000 == 0) truncate(path, 0);  // appended to, so writes go on at its new end
        state.ResumeTiming();
        stage.board()->update(kFrame);
        Log::flush();
    }
    Log::toStderr();
    unlink(path);
}
BENCHMARK(BM_BoardFrameWithRowEntryLoggedToFile);

}  // namespace

BENCHMARK_MAIN();
