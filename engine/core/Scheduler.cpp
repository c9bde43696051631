// Scheduler: the per-frame step of actions, updates and interval selectors.
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <array>

#include "engine/core/Action.h"
#include "engine/core/Node.h"

namespace eng {
namespace {

// Frame times add up in floating point; a selector is due when its time
// has come up to this tolerance, so 60 steps of 1/60 s make one second.
constexpr double kDueTolerance = 1e-6;

}  // namespace

void Scheduler::add(Node* node) { nodes_.push_back(node); }

void Scheduler::forget(Node* node) {
    auto it = std::find(nodes_.begin(), nodes_.end(), node);
    if (it != nodes_.end()) {
        *it = nullptr;
        dirty_ = true;
    }
}

void Scheduler::clear() {
    for (Node* n : nodes_) {
        if (n) n->inScheduler_ = false;
    }
    nodes_.clear();
    dirty_ = false;
}

std::size_t Scheduler::nodeCount() const {
    return static_cast<std::size_t>(std::count_if(nodes_.begin(), nodes_.end(), [](Node* n) { return n != nullptr; }));
}

void Scheduler::compact() {
    if (!dirty_) return;
    nodes_.erase(std::remove(nodes_.begin(), nodes_.end(), nullptr), nodes_.end());
    dirty_ = false;
}

void Scheduler::tick(float dt) {
    ++ticks_;
    compact();
    // Nodes that asked during this tick join the next one.
    std::vector<Node*>& snapshot = frameNodes_;
    snapshot.assign(nodes_.begin(), nodes_.end());
    for (Node* n : snapshot) n->retain();

    for (Node* n : snapshot) {
        if (!n->paused_ && !n->actions_.empty()) stepActions(n, dt);
    }
    for (Node* n : snapshot) {
        if (!n->paused_ && n->updateScheduled_) n->update(dt);
    }
    for (Node* n : snapshot) {
        if (!n->paused_ && !n->timers_.empty()) stepTimers(n, dt);
    }

    for (Node* n : snapshot) n->release();
    snapshot.clear();

    // Forget nodes that have nothing left to run.
    for (Node*& n : nodes_) {
        if (n && n->actions_.empty() && !n->updateScheduled_ && n->timers_.empty()) {
            n->inScheduler_ = false;
            n = nullptr;
            dirty_ = true;
        }
    }
    compact();
}

void Scheduler::stepActions(Node* node, float dt) {
    std::vector<Action*>& actions = nodeActions_;
    for (const Ref<Action>& a : node->actions_) {
        a->retain();
        actions.push_back(a.get());
    }
    for (Action* a : actions) {
        auto has = [&] { return std::find(node->actions_.begin(), node->actions_.end(), a) != node->actions_.end(); };
        if (node->paused_ || !has()) continue;
        a->step(dt);
        if (a->isDone() && has()) {
            node->stopAction(a);
        }
    }
    for (Action* a : actions) a->release();
    actions.clear();
}

void Scheduler::stepTimers(Node* node, float dt) {
    auto step = [&](Node::Timer& t) {
        if (!t.alive || node->paused_ || t.firstTick > ticks_) return;
        t.elapsed += dt;
        if (t.elapsed + kDueTolerance >= t.interval) {
            const double waited = t.elapsed;
            t.elapsed = 0.0;
            (node->*(t.fn))(static_cast<float>(waited));
        }
    };
    // Copied, as a call may schedule or unschedule; the usual few on the stack.
    constexpr std::size_t kOnStack = 8;
    const std::size_t count = node->timers_.size();
    if (count > kOnStack) {
        const auto timers = node->timers_;
        for (const auto& t : timers) step(*t);
        return;
    }
    std::array<std::shared_ptr<Node::Timer>, kOnStack> timers;
    std::copy(node->timers_.begin(), node->timers_.end(), timers.begin());
    for (std::size_t i = 0; i < count; ++i) step(*timers[i]);
}

}  // namespace eng
