// Node: tree, transform, stage hooks, actions and schedules.
#include "engine/core/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>
#include <utility>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {

// Calls `f` on each child of a retained copy of `children`, so that `f` may
// add or remove children, or release the last other reference to one.
template <typename F>
void forEachOfCopy(const std::vector<Node*>& children, F f) {
    std::vector<Node*> copy = children;
    // Every child is retained before the first call, so a call that drops a later sibling still
    // leaves its pointer valid for its own turn. Such a sibling is still visited, which is why
    // most callers check parent_ again.
    for (Node* c : copy) c->retain();
    for (Node* c : copy) f(c);
    for (Node* c : copy) c->release();
}

// Child lists of freed nodes, empty but with their room, for the next node's
// first child: a block that gets its item picture a row at a time then needs
// nothing from the heap. Only small lists are kept, and only so many; the
// stash is never handed back.
constexpr std::size_t kSpareListRoom = 4;
constexpr std::size_t kSpareLists = 128;

// Allocated once and never deleted, so nodes destroyed during program exit can still reach it. The
// reserved room matches the limit in keepSpare, so storing a list never reallocates the stash.
std::vector<std::vector<Node*>>& spareChildLists() {
    static auto* lists = [] {
        auto* stash = new std::vector<std::vector<Node*>>();
        stash->reserve(kSpareLists);
        return stash;
    }();
    return *lists;
}

// Expects an already emptied list. A list with room for 4 is moved into the stash; one with room
// for 8, or one that never had any, stays with the caller to be destroyed as usual.
void keepSpare(std::vector<Node*>& list) {
    std::vector<std::vector<Node*>>& stash = spareChildLists();
    if (list.capacity() == 0 || list.capacity() > kSpareListRoom || stash.size() >= kSpareLists) return;
    stash.push_back(std::move(list));
}

void takeSpare(std::vector<Node*>& list) {
    std::vector<std::vector<Node*>>& stash = spareChildLists();
    if (stash.empty()) return;
    // The caller's list has no room of its own, so the swap leaves a bare vector in the stash for
    // pop_back to discard.
    list.swap(stash.back());
    stash.pop_back();
}

}  // namespace

Node* Node::create() {
    Node* n = new Node();
    n->init();
    return autoreleased(n);
}

Node::Node() = default;

Node::~Node() {
    // A child may outlive this node if something else retains it, so its parent link is cleared
    // before the release. No exit or clean-up hook runs here.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    keepSpare(children_);
    // The scheduler holds plain pointers. It blanks the slot and does not erase it, so its list
    // keeps its positions until it is compacted.
    if (inScheduler_) {
        Director::shared().scheduler().forget(this);
    }
}

bool Node::init() { return true; }

// --- tree ---

void Node::addChild(Node* child, int zOrder, int tag) {
    // A child that already has a parent is left where it is; it must be removed there first.
    if (!child || child->parent_) {
        return;
    }
    child->retain();
    child->parent_ = this;
    child->zOrder_ = zOrder;
    if (tag != kNoTag) child->tag_ = tag;
    if (children_.capacity() == 0) takeSpare(children_);
    // Finds the first child with a greater z-order: with orders 0, 0, 5, a new 0 goes to index 2,
    // above its equals and below the 5.
    auto at = std::upper_bound(children_.begin(), children_.end(), zOrder,
                               [](int z, const Node* n) { return z < n->zOrder_; });
    children_.insert(at, child);
    // On a running parent the newcomer gets both hooks at once; otherwise it waits for the
    // parent's own onEnter to reach it.
    if (running_) {
        child->onEnter();
        child->onEntryFinished();
    }
}

// The hooks run while the child is still linked to its parent and in the list. The release comes
// last because it may delete the child.
void Node::detachChild(Node* child, bool cleanup) {
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) {
        return;
    }
    detachChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    forEachOfCopy(children_, [&](Node* c) {
        // An earlier child's hooks may have removed this one already; detaching it again would
        // release a reference this node no longer holds.
        if (c->parent_ == this) detachChild(c, cleanup);
    });
}

void Node::removeFromParent(bool cleanup) {
    // The parent may hold the last reference, so this node may be gone when the call returns.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Taken out first, so the search sees only the siblings. For A(0), B(0), C(1), reordering A to
    // 0 gives B, A, C. No hook runs and the reference count stays the same.
    children_.erase(it);
    child->zOrder_ = zOrder;
    // The newest arrival goes after every child of its z-order.
    auto at = std::upper_bound(children_.begin(), children_.end(), zOrder,
                               [](int z, const Node* n) { return z < n->zOrder_; });
    children_.insert(at, child);
}

void Node::setZOrder(int zOrder) {
    // With a parent, the change must go through its list, as insertion and drawing both rely on
    // that list being sorted.
    if (parent_) {
        parent_->reorderChild(this, zOrder);
    } else {
        zOrder_ = zOrder;
    }
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only; of several with the same tag, the lowest in drawing order
    // wins.
    for (Node* c : children_) {
        if (c->tag_ == tag) return c;
    }
    return nullptr;
}

// --- stage ---

void Node::onEnter() {
    // Children enter before this node resumes and counts as running; onExit goes the other way
    // round.
    forEachOfCopy(children_, [this](Node* c) {
        if (c->parent_ == this) c->onEnter();
    });
    resumeSchedulesAndActions();
    running_ = true;
}

void Node::onEntryFinished() {
    forEachOfCopy(children_, [this](Node* c) {
        if (c->parent_ == this) c->onEntryFinished();
    });
}

void Node::onExit() {
    pauseSchedulesAndActions();
    running_ = false;
    forEachOfCopy(children_, [this](Node* c) {
        if (c->parent_ == this) c->onExit();
    });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    forEachOfCopy(children_, [](Node* c) { c->cleanup(); });
}

// --- actions ---

void Node::registerWithScheduler() {
    // The flag keeps the node in the scheduler's list once. The scheduler resets it when it drops
    // an idle node, so later work adds the node again.
    if (!inScheduler_) {
        inScheduler_ = true;
        Director::shared().scheduler().add(this);
    }
}

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    actions_.emplace_back(action);
    action->startWithTarget(this);
    registerWithScheduler();
    return action;
}

void Node::stopAction(Action* action) {
    for (auto it = actions_.begin(); it != actions_.end(); ++it) {
        if (it->get() == action) {
            // The list may hold the last reference, so this one keeps the action alive through
            // stop(). It is erased first, so stop() already sees a list without it.
            Ref<Action> keep = *it;
            actions_.erase(it);
            keep->stop();
            return;
        }
    }
}

void Node::stopAllActions() {
    // The actions are moved out first, so one started from within a stop() joins the emptied list
    // and is not stopped here.
    std::vector<Ref<Action>> old;
    old.swap(actions_);
    for (auto& a : old) a->stop();
}

// --- schedules ---

void Node::scheduleUpdate() {
    updateScheduled_ = true;
    registerWithScheduler();
}

void Node::unscheduleUpdate() { updateScheduled_ = false; }

void Node::update(float) {}

void Node::schedule(Selector fn, float interval) {
    for (auto& t : timers_) {
        if (t->alive && t->fn == fn) {
            // Elapsed time is kept: a timer 0.8 s into a 2 s interval that is changed to 0.5 s is
            // due at its next step.
            t->interval = interval;
            return;
        }
    }
    auto t = std::make_shared<Timer>();
    t->fn = fn;
    t->interval = interval;
    // Scheduled during frame 7, the timer gets 8 here and is passed over for the rest of frame 7.
    t->firstTick = Director::shared().scheduler().nextTick();
    timers_.push_back(t);
    registerWithScheduler();
}

// The scheduler may be stepping a copy of the timer list, so the timer is marked dead as well as
// erased; the mark is what stops a pending call.
void Node::unschedule(Selector fn) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if ((*it)->fn == fn && (*it)->alive) {
            (*it)->alive = false;
            timers_.erase(it);
            return;
        }
    }
}

void Node::unscheduleAll() {
    for (auto& t : timers_) t->alive = false;
    timers_.clear();
    updateScheduled_ = false;
}

bool Node::isScheduled(Selector fn) const {
    for (const auto& t : timers_) {
        if (t->alive && t->fn == fn) return true;
    }
    return false;
}

void Node::pauseSchedulesAndActions() {
    // Counts changes from running to paused, not calls: three pauses in a row add one. Pauses do
    // not nest, so a single resume undoes them all.
    if (!paused_) ++pauseCount_;
    paused_ = true;
}
void Node::resumeSchedulesAndActions() { paused_ = false; }

// --- transforms ---

Affine Node::nodeToParentTransform() const {
    // The anchor in the node's own units. With size 100x40, anchor (0.5, 0.5), position (200, 100)
    // and scale 2, the corner (0, 0) lands at (100, 60).
    const Vec2 ap{anchor_.x * size_.width, anchor_.y * size_.height};
    Vec2 origin = position_;
    if (ignoresAnchor_) origin = origin + ap;
    return Affine::translation(origin.x, origin.y) * Affine::scaling(scaleX_, scaleY_) *
           Affine::translation(-ap.x, -ap.y);
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        // Each ancestor is multiplied on the left, so the node's own transform applies first and
        // the root's last.
        t = p->nodeToParentTransform() * t;
    }
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return nodeToWorldTransform().inverted().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertTouchToNodeSpace(const Touch& touch) const { return convertToNodeSpace(touch.getLocation()); }

Rect Node::boundingBox() const { return transformRect(nodeToParentTransform(), Rect({0, 0}, size_)); }

Rect Node::worldBox() const { return transformRect(nodeToWorldTransform(), Rect({0, 0}, size_)); }

// --- drawing ---

void Node::visit(Renderer& renderer, const Affine& parentTransform) {
    // Hiding a node hides its whole subtree.
    if (!visible_) return;
    const Affine t = parentTransform * nodeToParentTransform();
    std::size_t i = 0;
    // The list is sorted, so negative z-orders come first: with -2, -1, 0, 3, two children are
    // drawn beneath this node, and the second loop carries on from the third.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) {
        children_[i]->visit(renderer, t);
    }
    draw(renderer, t);
    for (; i < children_.size(); ++i) {
        children_[i]->visit(renderer, t);
    }
}

void Node::draw(Renderer&, const Affine&) {}

// --- inspection ---

std::string Node::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // The name is copied before the buffer is freed. If demangling fails, the mangled name is
    // used.
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    const std::string prefix = "eng::";
    // Matches at the start only, so eng::Sprite becomes Sprite.
    if (name.rfind(prefix, 0) == 0) name = name.substr(prefix.size());
    return name;
}

void Node::describe(DumpFields&) const {}

std::string DumpFields::quote(const std::string& s) {
    std::string out = "\"";
    // Read as unsigned, so bytes of 0x80 and above are not taken for control characters and pass
    // through unchanged.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

void DumpFields::set(const std::string& key, const std::string& value) { entries_.emplace_back(key, quote(value)); }

void DumpFields::set(const std::string& key, bool value) { entries_.emplace_back(key, value ? "true" : "false"); }

}  // namespace eng
