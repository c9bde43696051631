// Heap allocations per frame of a level in play, counted by a replaced
// global operator new over 10,000 frames (or the count given as the first
// argument). The game is started as the headless launcher starts it, on
// level 0's ready board, and its play button is tapped. Between frames the
// bench clears the top rows so that the level never ends, and lifts the
// level's targets out of reach. Each frame is then either a steady frame or
// one in which a new row enters the board (or the one-second tick runs).
// Prints one "name value" line per figure, for the bench summary: frame
// counts, allocations per frame (mean and most) and the engine-thread time
// of a whole frame (director step with the null renderer), mean and worst;
// then the allocations of all those frames together, and of as many frames
// of the main menu (its clouds spawn every 10 s).
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>

#include "GameScene.h"
#include "Launcher.h"
#include "MainMenuScene.h"
#include "TeskLayer.h"
#include "engine/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/data/SettingsStore.h"
#include "engine/render/Renderer.h"

namespace {

std::atomic<long> allocations{0};

void* counted(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* countedAligned(std::size_t n, std::align_val_t a) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t align = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return counted(n); }
void* operator new[](std::size_t n) { return counted(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void* operator new(std::size_t n, std::align_val_t a) { return countedAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return countedAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

using namespace eng;

namespace {

constexpr int kClearFromRow = 9;  // rows at and above this one are cleared between frames

void frames(int n) {
    for (int i = 0; i < n; ++i) Director::shared().mainLoop();
}

void tap(float x, float y) {
    Director::shared().touchDispatcher().touchBegan(0, {x, y});
    Director::shared().touchDispatcher().touchEnded(0, {x, y});
}

void keepTheLevelGoing(GameScene& scene, TeskLayer& board) {
    scene.setm_gameTargetTime(1 << 30);
    scene.setm_gameTargetScore(1 << 30);
    if (scene.getGameMode() == 1) scene.setm_gameTime(1 << 20);
    for (int r = kClearFromRow; r < TeskLayer::kRows; ++r) {
        for (int c = 0; c < TeskLayer::kColumns; ++c) board.clearCell(c, r);
    }
    ReleasePool::shared().drain();
}

struct Tally {
    long frames = 0;
    long total = 0;
    long most = 0;
    double worstMicros = 0;
    double totalMicros = 0;
    void add(long n, double micros) {
        ++frames;
        total += n;
        totalMicros += micros;
        if (n > most) most = n;
        if (micros > worstMicros) worstMicros = micros;
    }
    void print(const char* name) const {
        const double n = frames ? static_cast<double>(frames) : 1.0;
        std::printf(
            "%s_frames %ld\n%s_allocations_per_frame %.3f\n%s_allocations_max %ld\n%s_mean_us %.2f\n"
            "%s_worst_us %.1f\n",
            name, frames, name, static_cast<double>(total) / n, name, most, name, totalMicros / n, name, worstMicros);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::atol(argv[1]) : 10000;
    Log::setQuiet(true);
    srand48(1);
    AssetFiles::setRoot(BLOCKRISE_DEFAULT_ASSET_DIR);
    char dir[] = "/tmp/blockrise-alloc-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    SettingsStore::shared().open(dir);
    AudioEngine::installBackend(nullptr);
    NullRenderer nothing;
    Director::shared().setRenderer(&nothing);

    startGame(640, 960, 0);
    frames(125);
    tap(320, 376);  // the ready board's play button
    frames(200);    // the board's entry
    GameScene* scene = GameScene::mGameScene;
    TeskLayer* board = scene ? scene->getTeskLayer() : nullptr;
    if (!board) {
        std::fprintf(stderr, "frame_alloc_bench: no board in play\n");
        return 1;
    }
    board->retain();
    frames(60);  // first-time growth of the frame's buffers

    Tally steady, rowEntry, tick;
    for (long i = 0; i < count; ++i) {
        keepTheLevelGoing(*scene, *board);
        const Tesk* bottom = board->getTesk(0, 0);
        const int clock = scene->getm_gameTime();
        const long before = allocations.load(std::memory_order_relaxed);
        const auto start = std::chrono::steady_clock::now();
        Director::shared().mainLoop();
        const double micros =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        const long n = allocations.load(std::memory_order_relaxed) - before;
        if (board->getTesk(0, 0) != bottom)
            rowEntry.add(n, micros);
        else if (scene->getm_gameTime() != clock)
            tick.add(n, micros);
        else
            steady.add(n, micros);
    }
    steady.print("steady");
    rowEntry.print("row_entry");
    tick.print("tick");
    std::printf("level_allocations %ld\n", steady.total + rowEntry.total + tick.total);
    board->release();

    Director::shared().replaceScene(MainMenuScene::create());
    frames(60);  // the menu's entry and first-time growth
    const long menuBefore = allocations.load(std::memory_order_relaxed);
    frames(static_cast<int>(count));
    const long menuAllocations = allocations.load(std::memory_order_relaxed) - menuBefore;
    std::printf("menu_frames %ld\nmenu_allocations %ld\n", count, menuAllocations);
    Director::shared().reset();
    Director::shared().setRenderer(nullptr);
    SettingsStore::shared().close();
    std::filesystem::remove_all(dir);
    return 0;
}
