// Scheduler: steps, once per frame, the running actions, the per-frame
// updates and the interval selectors of every node that has any, in that
// order and in the order the nodes first asked. Paused nodes are skipped.
// Anything may be removed or stopped from inside a step: the frame works on
// a retained snapshot and re-checks each entry before calling it. A timer
// starts counting on the frame after the one it was scheduled in (or on
// the next frame, if scheduled between frames), whoever scheduled it. The
// snapshots live in buffers that keep their capacity, so a steady frame
// allocates nothing.
// Depends on core/Node and core/Action.
#pragma once

#include <vector>

namespace eng {

class Action;
class Node;

class Scheduler {
public:
    void tick(float dt);

    // Called by nodes.
    void add(Node* node);
    void forget(Node* node);
    void clear();
    std::size_t nodeCount() const;
    // The number of the next frame to start: a timer scheduled now counts from it.
    unsigned long long nextTick() const { return ticks_ + 1; }

private:
    void stepActions(Node* node, float dt);
    void stepTimers(Node* node, float dt);
    void compact();

    std::vector<Node*> nodes_;
    bool dirty_ = false;
    unsigned long long ticks_ = 0;  // frames started
    // Reused from frame to frame; empty between uses.
    std::vector<Node*> frameNodes_;
    std::vector<Action*> nodeActions_;  // retained while in use
};

}  // namespace eng
