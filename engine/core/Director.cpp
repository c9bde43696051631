// Director: scenes, the fixed-step main loop and drawing.
#include "engine/core/Director.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/Renderer.h"
#include "engine/system/Log.h"

namespace eng {
namespace {
// Without a worker thread, the engine thread decodes pictures ahead for
// about this long a frame (at least one picture).
constexpr double kDecodeSliceMs = 4.0;
}  // namespace

Director::Director() = default;
Director::~Director() = default;

Director& Director::shared() {
    // Never destroyed: nodes may still reach the director while the
    // process winds down.
    static Director* director = new Director();
    return *director;
}

Size Director::getWinSize() const {
    if (view_) return view_->getDesignResolutionSize();
    return View::shared()->getDesignResolutionSize();
}

void Director::restoreDefaultGraphicsState() {
    // Our renderers keep no state across frames that a rebuilt context could lose.
}

void Director::runWithScene(Scene* scene) {
    if (running_ || next_) {
        replaceScene(scene);
        return;
    }
    next_ = scene;
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (next_.get() != scene) dropPendingScene();
    next_ = scene;
}

// A scene replaced before it ever ran is cleaned up like one that ran: its
// actions (which may retain its nodes) stop, so nothing of it is kept alive.
void Director::dropPendingScene() {
    if (!next_) return;
    Ref<Scene> dropped = next_;
    next_ = Ref<Scene>();
    dropped->cleanup();
}

void Director::letRunningSceneGo() {
    if (!running_) return;
    Ref<Scene> old = running_;
    running_ = Ref<Scene>();
    if (old->isRunning()) old->onExit();
    old->cleanup();
}

void Director::applyPendingScene() {
    if (!next_) return;
    Ref<Scene> incoming = next_;
    next_ = Ref<Scene>();
    letRunningSceneGo();
    running_ = incoming;
    incoming->onEnter();
    incoming->onEntryFinished();
}

void Director::setOverlay(Node* overlay) {
    if (overlay == overlay_.get()) return;
    Ref<Node> old = overlay_;
    overlay_ = Ref<Node>(overlay);
    if (old) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    if (overlay_) {
        overlay_->onEnter();
        overlay_->onEntryFinished();
    }
}

void Director::callNextFrame(std::function<void()> task) {
    if (task) tasks_.push_back({steps_, std::move(task)});
}

void Director::runQueuedTasks() {
    // Tasks queued in this step (by the tasks themselves too) wait for the next one.
    ++steps_;
    std::vector<QueuedTask> due;
    auto notYet = [this](const QueuedTask& t) { return t.queuedInStep >= steps_; };
    auto split = std::stable_partition(tasks_.begin(), tasks_.end(), notYet);
    due.assign(std::make_move_iterator(split), std::make_move_iterator(tasks_.end()));
    tasks_.erase(split, tasks_.end());
    for (QueuedTask& t : due) t.run();
}

void Director::runFrame(int steps) {
    const bool waited = heldLastFrame_;
    drewLastFrame_ = false;
    if (endRequested_ && !ended_) endNow();
    if (ended_ || !animating_) {
        setHeld(false);
        showLastPictureIfEveryFrameShows();
        return;
    }
    // The game waits for the screen it will show: no step while it is held.
    if (!waited) {
        for (int i = 0; i < steps && animating_ && !endRequested_; ++i) step();
    }
    if (renderer_) {
        drawOrHold(*renderer_);
    } else {
        setHeld(false);
    }
    ReleasePool::shared().drain();
    Log::flush();
}

void Director::drawOrHold(Renderer& renderer) {
    const bool waiting = readyPictures(renderer);
    // The count runs until every picture is up: a screen shown at the limit
    // plays on while the rest arrive, and is not held again.
    if (!waiting) heldFrames_ = 0;
    // Before the first frame there is no picture to hold: the first screen is
    // drawn at once, its pictures decoded and sent whole now.
    if (waiting && drewOnce_ && heldFrames_ < kMostHeldFrames && holdLastPicture(renderer)) {
        ++heldFrames_;
        setHeld(true);
        return;
    }
    setHeld(false);
    // Where the shell keeps its last picture, a frame that would draw it again is not drawn.
    renderer.leaveUnchangedFramesUndrawn(pictureHold_ == PictureHold::LeaveUndrawn);
    drawInto(renderer);
    drewLastFrame_ = !renderer.leftLastFrameUndrawn();
    drewOnce_ = true;
}

void Director::setHeld(bool held) {
    heldLastFrame_ = held;
    touches_.setDroppingNewTouches(held);
}

bool Director::readyPictures(Renderer& renderer) {
    PictureDecoder& decoder = PictureDecoder::shared();
    if (decoder.mode() == PictureDecoder::Mode::Off) return false;
    decoder.collect(kDecodeSliceMs);
    if (!uploading_) uploading_ = decoder.nextArrived();
    // One upload (or one part of a big one) a frame.
    if (uploading_ && renderer.prepare(*uploading_)) uploading_ = Ref<Texture>();
    return uploading_ || decoder.busy();
}

bool Director::holdLastPicture(Renderer& renderer) {
    switch (pictureHold_) {
        case PictureHold::Off: return false;
        case PictureHold::LeaveUndrawn: return true;
        case PictureHold::DrawLastAgain: drewLastFrame_ = renderer.drawLastFrameAgain(); return drewLastFrame_;
    }
    return false;
}

void Director::showLastPictureIfEveryFrameShows() {
    if (!renderer_ || pictureHold_ != PictureHold::DrawLastAgain) return;
    if (!renderer_->drawLastFrameAgain()) {
        renderer_->beginFrame();
        renderer_->endFrame();
    }
    drewLastFrame_ = true;
}

void Director::step() {
    applyPendingScene();
    runQueuedTasks();
    scheduler_.tick(static_cast<float>(interval_));
    ReleasePool::shared().drain();
    ++frames_;
}

void Director::endNow() {
    ended_ = true;
    dropPendingScene();
    setOverlay(nullptr);
    tasks_.clear();
    letRunningSceneGo();
    ReleasePool::shared().drain();
    if (Application* app = Application::shared()) app->willEnd();
    Log::flush();
}

void Director::drawInto(Renderer& renderer) {
    renderer.beginFrame();
    if (running_) running_->visit(renderer, Affine::identity());
    if (overlay_) overlay_->visit(renderer, Affine::identity());
    renderer.endFrame();
}

void Director::reset() {
    dropPendingScene();
    setOverlay(nullptr);
    tasks_.clear();
    letRunningSceneGo();
    ReleasePool::shared().drain();
    scheduler_.clear();
    touches_.clear();
    backKeys_.clear();
    animating_ = true;
    endRequested_ = false;
    ended_ = false;
    drewLastFrame_ = false;
    drewOnce_ = false;
    setHeld(false);
    heldFrames_ = 0;
    uploading_ = Ref<Texture>();
    frames_ = 0;
    interval_ = 1.0 / 60.0;
}

}  // namespace eng
