// Director: runs the main loop one frame at a time with a fixed step, holds
// the running scene and switches scenes (a replacement takes effect at the
// start of the next frame, so the old scene can finish the call that
// replaced it), owns the scheduler and the input dispatchers, and draws
// the running scene through the installed renderer. An overlay (a modal
// dialog of the platform) draws above the running scene and stays up across
// scene changes; tasks can be queued for the next frame.
// Depends on core, input, render/Renderer and system/Log.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"
#include "engine/core/Scheduler.h"
#include "engine/input/BackKeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"

namespace eng {

class Node;
class Renderer;
class Scene;
class Texture;
class View;

class Director {
public:
    static Director& shared();

    // --- view and geometry ---
    View* getView() const { return view_; }
    void setView(View* view) { view_ = view; }
    // The game's design size once a view is attached.
    Size getWinSize() const;
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayingStats() const { return displayStats_; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    // Drawing state after a rebuilt graphics context.
    void restoreDefaultGraphicsState();

    // --- scenes ---
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_.get(); }
    Scene* getPendingScene() const { return next_.get(); }

    // --- overlay ---
    // Puts `overlay` on stage above the running scene (taking the previous
    // one off); null takes the current one off. It stays up across scene
    // changes until taken off.
    void setOverlay(Node* overlay);
    Node* getOverlay() const { return overlay_.get(); }

    // Runs `task` on the engine's thread at the start of the next frame's
    // step, never inside the call that queued it.
    void callNextFrame(std::function<void()> task);
    std::size_t queuedTaskCount() const { return tasks_.size(); }

    // --- main loop ---
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // The program should end; the scene is let go at the next frame.
    void end() { endRequested_ = true; }
    bool hasEnded() const { return ended_; }
    // end() was called and the next frame will let the scene go.
    bool isEndRequested() const { return endRequested_ && !ended_; }
    // One frame: switch scene if asked, step everything by the animation
    // interval, draw, drain the release pool.
    void mainLoop() { runFrame(1); }
    // A frame of `steps` steps (each as in mainLoop, stopping early if the
    // animation stops or the end is asked for) and one draw; with 0 steps the
    // scene is drawn again as it stands.
    void runFrame(int steps);
    // Steps run so far.
    uint64_t getFrameCount() const { return frames_; }

    // While the pictures of a new screen are decoded and uploaded ahead
    // (PictureDecoder), frames may keep the last picture up instead, for up
    // to kMostHeldFrames; past that the new screen is shown and plays while
    // the rest of its pictures arrive, not held again. The first screen has no picture before it: it is
    // drawn at once, its pictures decoded on the spot (the worker helping). The game waits meanwhile: no step runs and
    // a touch that begins is dropped, so a player never touches a screen not shown yet; the frame that shows the new
    // screen runs no step either. LeaveUndrawn: for a shell that keeps showing its last picture when a frame is not
    // drawn (a window that is simply not swapped); there a frame the same as the last one drawn is not drawn either
    // (Renderer::leaveUnchangedFramesUndrawn).
    // DrawLastAgain: for a shell that shows every frame it is handed (the
    // phone's view swaps after each one): the renderer draws its last frame
    // once more; where it cannot, the new screen is drawn as usual. So is
    // every frame that would draw nothing (the loop stopped, or ended): the
    // last frame again, or black where the renderer keeps none.
    enum class PictureHold { Off, LeaveUndrawn, DrawLastAgain };
    void holdFramesForPictures(PictureHold hold) { pictureHold_ = hold; }
    PictureHold pictureHold() const { return pictureHold_; }
    static constexpr int kMostHeldFrames = 60;
    // The last frame drew into the renderer: the running scene, or the last
    // picture again (false while it waited undrawn, or was unchanged); a
    // shell shows only a frame that was drawn.
    bool drewLastFrame() const { return drewLastFrame_; }
    // The last frame kept the last picture up (undrawn or drawn again).
    bool heldLastFrame() const { return heldLastFrame_; }
    // The last picture is held for a new screen: the next frame runs no step.
    bool isWaitingForPictures() const { return heldLastFrame_; }

    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    // Draws the running scene once more into `renderer` (screenshots).
    void drawInto(Renderer& renderer);

    Scheduler& scheduler() { return scheduler_; }
    TouchDispatcher& touchDispatcher() { return touches_; }
    BackKeyDispatcher& backKeyDispatcher() { return backKeys_; }

    // Lets every scene go and forgets all input handlers and schedules
    // (tests, and the end of the program).
    void reset();

private:
    Director();
    ~Director();
    void applyPendingScene();
    void dropPendingScene();
    void letRunningSceneGo();
    void runQueuedTasks();
    void step();
    void endNow();
    // Pictures decoded ahead reach the renderer, one upload a frame; true
    // while some of them are still on their way.
    bool readyPictures(Renderer& renderer);
    // Keeps the last picture up for this frame if the hold allows it.
    bool holdLastPicture(Renderer& renderer);
    // A frame that draws nothing, for a shell that shows every frame.
    void showLastPictureIfEveryFrameShows();
    // Draws the frame, or holds the last picture while new ones are on their way.
    void drawOrHold(Renderer& renderer);
    void setHeld(bool held);

    View* view_ = nullptr;
    Renderer* renderer_ = nullptr;
    Ref<Scene> running_;
    Ref<Scene> next_;
    Ref<Node> overlay_;
    struct QueuedTask {
        uint64_t queuedInStep = 0;
        std::function<void()> run;
    };
    std::vector<QueuedTask> tasks_;
    uint64_t steps_ = 0;  // main-loop steps begun
    double interval_ = 1.0 / 60.0;
    bool displayStats_ = false;
    bool animating_ = true;
    bool endRequested_ = false;
    bool ended_ = false;
    PictureHold pictureHold_ = PictureHold::Off;
    bool drewLastFrame_ = false;
    bool heldLastFrame_ = false;
    bool drewOnce_ = false;  // a first frame was drawn: there is a last picture to hold
    int heldFrames_ = 0;
    Ref<Texture> uploading_;  // arrived from the decoder, being sent to the renderer
    uint64_t frames_ = 0;
    Scheduler scheduler_;
    TouchDispatcher touches_;
    BackKeyDispatcher backKeys_;
};

}  // namespace eng
