// TouchDispatcher: single-touch dispatch by priority (lower first; among
// equal priorities the one that registered last comes first, so an overlay
// takes touches before what lies under it). A touch goes down to each
// handler until one claims it and swallows; a claimed touch's moves and end
// go to the handlers that claimed it. Handlers that are paused (a layer is
// while its node is) take no touches, and a touch whose claimer was paused while it was down
// ends for that claimer as cancelled, never as a lift. A handler that is removed (its node left the stage) loses the
// touches it claimed and hears nothing more of them; a second touch-down
// with an id that is still down cancels the first for its claimers. Handlers may register or unregister anything from
// inside a handler: dispatch works on a snapshot and keeps the nodes alive. Depends on base/RefCounted and input/Touch.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/input/Touch.h"

namespace eng {

class RefCounted;

// The priority menus use: before every ordinary handler.
inline constexpr int kMenuTouchPriority = -128;

class TouchDispatcher {
public:
    // `owner` is the object that is the handler (kept alive while it handles).
    void addHandler(TouchHandler* handler, RefCounted* owner, int priority, bool swallows);
    void removeHandler(TouchHandler* handler);
    bool hasHandler(const TouchHandler* handler) const;
    std::size_t handlerCount() const { return entries_.size(); }
    void clear();

    // Touch events from the platform, in design units.
    void touchBegan(int id, Vec2 location);
    // While set, a touch that begins is dropped, whole (its moves and end
    // too): the screen it would land on is not shown yet. A touch already
    // down goes on.
    void setDroppingNewTouches(bool drop) { droppingNew_ = drop; }
    bool isDroppingNewTouches() const { return droppingNew_; }
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);

private:
    struct Entry {
        TouchHandler* handler = nullptr;
        RefCounted* owner = nullptr;
        int priority = 0;
        bool swallows = false;
        unsigned long long order = 0;
        bool alive = true;
    };
    struct Claim {
        std::shared_ptr<Entry> entry;
        unsigned long pausesAtClaim = 0;
    };
    struct ActiveTouch {
        std::unique_ptr<Touch> touch;
        std::vector<Claim> claimedBy;
    };
    enum class Phase { Moved, Ended, Cancelled };

    void deliver(int id, Vec2 location, Phase phase);
    void dropClaims(const Entry& entry);

    std::vector<std::shared_ptr<Entry>> entries_;
    std::map<int, ActiveTouch> active_;
    unsigned long long nextOrder_ = 0;
    bool droppingNew_ = false;
};

}  // namespace eng
