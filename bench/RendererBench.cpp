// A full level frame (the board in play with its HUD), drawn side by side on
// the same Mesa device: by our GL ES renderer and by SDL's own OpenGL ES 2
// SDL_Renderer (through SdlRenderer). SDL's offscreen video driver makes
// the window and both contexts, so no display is needed. Each frame is
// drawn, presented and finished (glFinish), so the time includes the GPU's.
//
// Counters per frame: quads, texture runs (changes of texture in draw order,
// the fewest draw calls possible without reordering), and draw calls: ours
// as the renderer counts them, SDL's as the SDL_RenderGeometry calls it
// gets: its GL ES 2 backend issues one GL draw for each (Mesa's trace agrees:
// GALLIUM_TRACE=t.xml renderer_bench --benchmark_min_time=0.001 counts
// draw_vbo calls per frame).
#include <GLES2/gl2.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "GameData.h"
#include "GameScene.h"
#include "MapLayer.h"
#include "engine/Engine.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/SdlRenderer.h"

using namespace eng;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;

// Counts what a frame asks for, drawing nothing.
class FrameCounter : public NullRenderer {
public:
    void beginFrame() override {
        NullRenderer::beginFrame();
        runs_ = 0;
        visible_ = 0;
        last_ = nullptr;
        lastWasFill_ = false;
    }
    void drawTexture(Texture& t, const Rect& r, const Affine& a, Size s, Color3 c, uint8_t o) override {
        NullRenderer::drawTexture(t, r, a, s, c, o);
        if (o == 0 || s.width <= 0 || s.height <= 0) return;
        ++visible_;
        if (lastWasFill_ || last_ != &t) ++runs_;
        last_ = &t;
        lastWasFill_ = false;
    }
    void fillRect(const Affine& a, Size s, Color3 c, uint8_t o) override {
        NullRenderer::fillRect(a, s, c, o);
        if (o == 0 || s.width <= 0 || s.height <= 0) return;
        ++visible_;
        if (!lastWasFill_) ++runs_;
        lastWasFill_ = true;
    }
    int textureRuns() const { return runs_; }
    int visibleQuads() const { return visible_; }

private:
    int runs_ = 0;
    int visible_ = 0;
    const Texture* last_ = nullptr;
    bool lastWasFill_ = false;
};

// A level in play: the ready board of the first level, play pressed, two seconds on.
void showLevel() {
    Log::setQuiet(true);
    AssetFiles::setRoot(BLOCKRISE_ASSET_DIR);
    AudioEngine::installBackend(nullptr);
    srand48(7);
    View::shared()->setFrameSize(kWidth, kHeight);
    View::shared()->setDesignResolutionSize(640, 960, ResolutionPolicy::ExactFit);
    Director& d = Director::shared();
    d.reset();
    d.setRenderer(nullptr);
    d.setView(View::shared());
    for (const char* atlas : {"mainmenu.plist", "com.plist", "shop.plist", "help.plist", "map_num.plist"}) {
        SpriteFrameCache::shared().addAtlas(atlas);
    }
    GameData::shareGameData()->loadPropNum();
    GameScene::mGameScene = nullptr;
    GameScene* scene = GameScene::shareGameScene();
    MapLayer::mSelectLevel = 0;
    MapLayer* map = scene->getMapLayer();
    scene->showReady();
    if (map) map->removeFromParent(true);
    d.replaceScene(scene);
    d.mainLoop();
    scene->startGame();
    for (int i = 0; i < 120; ++i) d.mainLoop();
}

// SDL's offscreen window with a GL ES 2 SDL_Renderer, and a second context
// on the same window for our renderer.
class Device {
public:
    Device() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window_ = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        if (!window_) return;
        sdl_ = SdlRenderer::forWindow(window_, {640, 960});
        SDL_RendererInfo info{};
        if (!sdl_ || SDL_GetRendererInfo(sdl_->sdlRenderer(), &info) != 0 || SDL_strcmp(info.name, "opengles2") != 0) {
            sdl_.reset();
            return;
        }
        ours_ = SDL_GL_CreateContext(window_);
    }
    ~Device() {
        if (ours_) {
            SDL_GL_MakeCurrent(window_, ours_);
            gles_.reset();
            TextureCache::shared().dropBackendHandles();
            SDL_GL_DeleteContext(ours_);
        }
        sdl_.reset();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool ok() const { return sdl_ && ours_; }
    const char* version() const { return reinterpret_cast<const char*>(glGetString(GL_RENDERER)); }

    // One frame of ours: drawn, presented, finished.
    void oursFrame() {
        SDL_GL_MakeCurrent(window_, ours_);
        Director::shared().drawInto(*gles_);
        SDL_GL_SwapWindow(window_);
        glFinish();
    }
    // One frame of SDL_Renderer's; it makes its own context current.
    void sdlFrame() {
        Director::shared().drawInto(*sdl_);
        glFinish();
    }
    GlesRenderer& gles() { return *gles_; }

private:
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> sdl_;
    SDL_GLContext ours_ = nullptr;
    std::unique_ptr<GlesRenderer> gles_ = std::make_unique<GlesRenderer>();
};

void countFrame(benchmark::State& state) {
    FrameCounter counter;
    Director::shared().drawInto(counter);
    state.counters["quads"] = counter.visibleQuads();
    state.counters["texture_runs"] = counter.textureRuns();
}

void BM_LevelFrame_Gles(benchmark::State& state) {
    showLevel();
    Device device;
    if (!device.ok()) {
        state.SkipWithError("no GL ES 2 SDL_Renderer on SDL's offscreen driver");
        return;
    }
    device.oursFrame();  // textures uploaded once
    for (auto _ : state) device.oursFrame();
    countFrame(state);
    state.counters["draw_calls"] = device.gles().drawCallsLastFrame();
    state.SetLabel(device.version());
    Director::shared().reset();
}

void BM_LevelFrame_SdlRenderer(benchmark::State& state) {
    showLevel();
    Device device;
    if (!device.ok()) {
        state.SkipWithError("no GL ES 2 SDL_Renderer on SDL's offscreen driver");
        return;
    }
    device.sdlFrame();
    for (auto _ : state) device.sdlFrame();
    countFrame(state);
    // SdlRenderer makes one SDL_RenderGeometry call per quad (two for a
    // quad turned a quarter, which a level does not have).
    state.counters["draw_calls"] = state.counters["quads"];
    state.SetLabel(device.version());
    Director::shared().reset();
}

}  // namespace

BENCHMARK(BM_LevelFrame_Gles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelFrame_SdlRenderer)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
