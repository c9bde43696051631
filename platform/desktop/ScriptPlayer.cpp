/*
 * Plays timed commands around each frame of the game. The constructor sorts them and records each
 * frame's index range, which commandsAt() turns into a pointer range. beforeFrame() walks that
 * range for input to DesktopInput, and afterFrame() walks it again for dumps, screenshots and
 * quit. Neither keeps a position, so the caller must pass the same frame number to both, on either
 * side of running it.
 */
#include "ScriptPlayer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "DesktopInput.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/TreeDump.h"
#include "engine/core/View.h"
#include "engine/data/WholeFile.h"
#include "engine/render/SdlRenderer.h"

using namespace eng;

namespace {

// With no running scene the dump is the word null; an empty file name sends it to the standard
// output.
void dump(const std::string& file) {
    Scene* scene = Director::shared().getRunningScene();
    const std::string json = scene ? dumpTree(*scene) : std::string("null\n");
    if (file.empty()) {
        // fputs may only fill the buffer, so a full disk or closed pipe can first show up in the
        // flush.
        if (std::fputs(json.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
            std::fprintf(stderr, "blockrise: cannot write dump to the standard output (%s)\n", std::strerror(errno));
        }
    } else if (std::string why; !writeWholeFile(file, json, &why)) {
        std::fprintf(stderr, "blockrise: cannot write dump %s (%s)\n", file.c_str(), why.c_str());
    }
}

void shot(const std::string& file) {
    // Screenshots are of the design area, whatever the window's size.
    const Size design = View::shared()->getDesignResolutionSize();
    auto renderer = SdlRenderer::offscreen(static_cast<int>(design.width), static_cast<int>(design.height));
    if (!renderer) {
        std::fprintf(stderr, "blockrise: no offscreen renderer for %s\n", file.c_str());
        return;
    }
    Director::shared().drawInto(*renderer);
    if (renderer->writePng(file)) {
        std::printf("blockrise: screenshot written to %s\n", file.c_str());
        std::fflush(stdout);
    } else {
        std::fprintf(stderr, "blockrise: cannot write screenshot %s\n", file.c_str());
    }
}

}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> script) : script_(std::move(script)) {
    // Stable, so commands of one frame keep their script order: a down written before an up stays
    // before it.
    std::stable_sort(script_.begin(), script_.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.frame < b.frame; });
    for (std::size_t i = 0; i < script_.size(); ++i) {
        // Commands at frames 5, 5 and 9 give 5 the range 0 to 2 and 9 the range 2 to 3, ends
        // excluded. Indices, unlike pointers, still hold after the player is copied or moved.
        auto [it, fresh] = frames_.try_emplace(script_[i].frame, i, i + 1);
        if (!fresh) it->second.second = i + 1;
    }
}

std::pair<const ScriptCommand*, const ScriptCommand*> ScriptPlayer::commandsAt(long frame) const {
    auto it = frames_.find(frame);
    // Two equal null pointers make an empty range, so the callers' loops do nothing.
    if (it == frames_.end()) return {nullptr, nullptr};
    return {script_.data() + it->second.first, script_.data() + it->second.second};
}

void ScriptPlayer::input(const ScriptCommand& c) const {
    using K = ScriptCommand::Kind;
    switch (c.kind) {
        case K::Down: DesktopInput::touch(app::TouchAction::Down, {c.x, c.y}); break;
        case K::Move: DesktopInput::touch(app::TouchAction::Move, {c.x, c.y}); break;
        case K::Up: DesktopInput::touch(app::TouchAction::Up, {c.x, c.y}); break;
        case K::KeyBack: DesktopInput::backKey(); break;
        case K::Wheel: DesktopInput::wheel(c.x, c.y); break;
        case K::Background: DesktopInput::background(); break;
        case K::Foreground: DesktopInput::foreground(); break;
        // Set-up commands reach this point too, since beforeFrame() holds back only those that run
        // after the frame.
        default: break;
    }
}

bool ScriptPlayer::output(const ScriptCommand& c) const {
    switch (c.kind) {
        case ScriptCommand::Kind::Dump: dump(c.file); return true;
        case ScriptCommand::Kind::Shot: shot(c.file); return true;
        case ScriptCommand::Kind::Quit: return false;
        default: return true;
    }
}

void ScriptPlayer::beforeFrame(long frame) const {
    auto [first, last] = commandsAt(frame);
    for (const ScriptCommand* c = first; c != last; ++c) {
        if (!c->runsAfterFrame()) input(*c);
    }
}

bool ScriptPlayer::afterFrame(long frame) const {
    auto [first, last] = commandsAt(frame);
    for (const ScriptCommand* c = first; c != last; ++c) {
        // A quit ends the walk at once, so a dump or shot listed after it in the same frame is not
        // made.
        if (c->runsAfterFrame() && !output(*c)) return false;
    }
    return true;
}

// The sort puts the highest frame last: a last command at frame 9 gives 10.
long ScriptPlayer::end() const { return script_.empty() ? 0 : std::max(0L, script_.back().frame + 1); }
