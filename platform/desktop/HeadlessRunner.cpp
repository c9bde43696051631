#include "HeadlessRunner.h"

#include <cstdio>
#include <fstream>

#include "Launcher.h"
#include "NativeEntry.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/TreeDump.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"

using namespace eng;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr long kDefaultFrames = 300;

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

long HeadlessRunner::lastFrame() const {
    if (options_.frames) return *options_.frames;
    if (script_.empty()) return kDefaultFrames;
    long last = 0;
    for (const ScriptCommand& c : script_) last = std::max(last, c.frame + 1);
    return last;
}

void HeadlessRunner::input(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    // Script coordinates are design units; the surface is exactly the design size.
    const float px = c.x;
    const float py = static_cast<float>(kHeight) - c.y;
    switch (c.kind) {
        case K::Down: Java_org_blockrise_game_BlockriseRenderer_nativeTouch(nullptr, nullptr, kNativeTouchDown, px, py); break;
        case K::Move: Java_org_blockrise_game_BlockriseRenderer_nativeTouch(nullptr, nullptr, kNativeTouchMove, px, py); break;
        case K::Up: Java_org_blockrise_game_BlockriseRenderer_nativeTouch(nullptr, nullptr, kNativeTouchUp, px, py); break;
        case K::KeyBack: Java_org_blockrise_game_BlockriseRenderer_nativeKeyBack(nullptr, nullptr); break;
        case K::Background: Java_org_blockrise_game_BlockriseRenderer_nativeOnPause(nullptr, nullptr); break;
        case K::Foreground: Java_org_blockrise_game_BlockriseRenderer_nativeOnResume(nullptr, nullptr); break;
        default: break;
    }
}

bool HeadlessRunner::output(const ScriptCommand& c) {
    Director& director = Director::instance();
    switch (c.kind) {
        case ScriptCommand::Kind::Dump: {
            Scene* scene = director.getRunningScene();
            const std::string json = scene ? dumpTree(*scene) : std::string("null\n");
            if (c.file.empty()) {
                std::fputs(json.c_str(), stdout);
                std::fflush(stdout);
            } else if (!writeText(c.file, json)) {
                std::fprintf(stderr, "blockrise: cannot write dump %s\n", c.file.c_str());
            }
            return true;
        }
        case ScriptCommand::Kind::Shot: {
            auto renderer = SdlRenderer::offscreen(kWidth, kHeight);
            if (!renderer) {
                std::fprintf(stderr, "blockrise: no offscreen renderer for %s\n", c.file.c_str());
                return true;
            }
            director.drawInto(*renderer);
            if (renderer->writePng(c.file)) {
                std::printf("blockrise: screenshot written to %s\n", c.file.c_str());
            } else {
                std::fprintf(stderr, "blockrise: cannot write screenshot %s\n", c.file.c_str());
            }
            return true;
        }
        case ScriptCommand::Kind::Quit: return false;
        default: return true;
    }
}

int HeadlessRunner::run() {
    NullRenderer nothing;
    Director::instance().setRenderer(&nothing);
    startGame(kWidth, kHeight, options_.level);
    const long frames = lastFrame();
    bool going = true;
    for (long frame = 0; going && frame < frames && !Director::instance().hasEnded(); ++frame) {
        for (const ScriptCommand& c : script_) {
            if (c.frame == frame && !c.runsAfterFrame()) input(c);
        }
        Java_org_blockrise_game_BlockriseRenderer_nativeRender(nullptr, nullptr);
        for (const ScriptCommand& c : script_) {
            if (c.frame == frame && c.runsAfterFrame() && !output(c)) {
                going = false;
                break;
            }
        }
    }
    Log::flush();
    Director::instance().setRenderer(nullptr);
    return 0;
}
