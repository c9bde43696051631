// TouchDispatcher: priority order, claiming and swallowing.
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/base/RefCounted.h"

namespace eng {
namespace {

// The owner of a live handler entry, or of a claim's entry; null once removed.
template <class Entry>
RefCounted* liveOwner(const std::shared_ptr<Entry>& e) {
    return e->alive ? e->owner : nullptr;
}
template <class Claim>
RefCounted* liveOwner(const Claim& c) {
    return liveOwner(c.entry);
}

// Keeps the owners of a snapshot alive while their handlers run. Only live
// entries count: the owner of a removed entry may already be gone.
class RetainedOwners {
public:
    template <class Entries>
    explicit RetainedOwners(const Entries& entries) {
        for (const auto& item : entries) {
            if (RefCounted* owner = liveOwner(item)) {
                owner->retain();
                owners_.push_back(owner);
            }
        }
    }
    ~RetainedOwners() {
        for (RefCounted* owner : owners_) owner->release();
    }
    RetainedOwners(const RetainedOwners&) = delete;
    RetainedOwners& operator=(const RetainedOwners&) = delete;

private:
    std::vector<RefCounted*> owners_;
};

}  // namespace

void TouchDispatcher::addHandler(TouchHandler* handler, RefCounted* owner, int priority, bool swallows) {
    if (!handler || hasHandler(handler)) return;
    auto e = std::make_shared<Entry>();
    e->handler = handler;
    e->owner = owner;
    e->priority = priority;
    e->swallows = swallows;
    e->order = ++nextOrder_;
    // Among equal priorities the newest goes first: overlays register after
    // what lies under them.
    auto at = std::lower_bound(entries_.begin(), entries_.end(), e,
                               [](const auto& a, const auto& b) { return a->priority < b->priority; });
    entries_.insert(at, e);
}

void TouchDispatcher::removeHandler(TouchHandler* handler) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if ((*it)->handler == handler) {
            (*it)->alive = false;
            dropClaims(**it);
            entries_.erase(it);
            return;
        }
    }
}

// A handler that leaves loses its touches: their moves and end go elsewhere.
void TouchDispatcher::dropClaims(const Entry& entry) {
    for (auto& [id, active] : active_) {
        auto& claimers = active.claimedBy;
        claimers.erase(
            std::remove_if(claimers.begin(), claimers.end(), [&](const Claim& c) { return c.entry.get() == &entry; }),
            claimers.end());
    }
}

bool TouchDispatcher::hasHandler(const TouchHandler* handler) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e->handler == handler; });
}

void TouchDispatcher::clear() {
    for (auto& e : entries_) e->alive = false;
    entries_.clear();
    active_.clear();
    droppingNew_ = false;
}

void TouchDispatcher::touchBegan(int id, Vec2 location) {
    // A touch that never ended ends now for its claimers, so none of them
    // waits for it forever.
    if (auto old = active_.find(id); old != active_.end()) {
        touchCancelled(id, old->second.touch->getLocation());
    }
    if (droppingNew_) return;
    ActiveTouch& active = active_[id];
    active.touch = std::make_unique<Touch>(id, location);
    active.claimedBy.clear();
    Touch* touch = active.touch.get();

    const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    RetainedOwners keep(snapshot);
    for (const auto& e : snapshot) {
        if (!e->alive) continue;
        if (e->handler->touchesPaused()) continue;
        if (e->handler->onTouchBegan(touch)) {
            auto it = active_.find(id);
            if (it == active_.end() || it->second.touch.get() != touch) return;
            it->second.claimedBy.push_back({e, e->handler->touchPauseCount()});
            if (e->swallows) break;
        }
    }
    auto it = active_.find(id);
    if (it != active_.end() && it->second.touch.get() == touch && it->second.claimedBy.empty()) {
        active_.erase(it);
    }
}

void TouchDispatcher::touchMoved(int id, Vec2 location) { deliver(id, location, Phase::Moved); }
void TouchDispatcher::touchEnded(int id, Vec2 location) { deliver(id, location, Phase::Ended); }
void TouchDispatcher::touchCancelled(int id, Vec2 location) { deliver(id, location, Phase::Cancelled); }

void TouchDispatcher::deliver(int id, Vec2 location, Phase phase) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    // The touch lives until its handlers are done with it, even if a handler
    // starts another touch with the same id.
    std::unique_ptr<Touch> touch;
    std::vector<Claim> claimed = it->second.claimedBy;
    if (phase == Phase::Moved) {
        it->second.touch->moveTo(location);
    } else {
        touch = std::move(it->second.touch);
        touch->moveTo(location);
        active_.erase(it);
    }
    Touch* t = touch ? touch.get() : active_.at(id).touch.get();

    RetainedOwners keep(claimed);
    for (const Claim& claim : claimed) {
        const auto& e = claim.entry;
        if (!e->alive) continue;
        if (phase == Phase::Moved && e->handler->touchesPaused()) continue;
        // A finger lifted from a node that was paused meanwhile did not lift on it.
        const bool pausedMeanwhile = e->handler->touchesPaused() ||
                                     e->handler->touchPauseCount() != claim.pausesAtClaim;
        switch (phase) {
            case Phase::Moved: e->handler->onTouchMoved(t); break;
            case Phase::Ended:
                if (pausedMeanwhile) {
                    e->handler->onTouchCancelled(t);
                } else {
                    e->handler->onTouchEnded(t);
                }
                break;
            case Phase::Cancelled: e->handler->onTouchCancelled(t); break;
        }
        if (phase == Phase::Moved && active_.find(id) == active_.end()) return;
    }
}

}  // namespace eng
