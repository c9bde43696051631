// Scheduler: steps, once per frame, the running actions, the per-frame
// updates and the interval selectors of every node that has any, in that
// order and in the order the nodes first asked. Paused nodes are skipped.
// Anything may be removed or stopped from inside a step: the frame works on
// a retained snapshot and re-checks each entry before calling it. The
// snapshots live in buffers that keep their capacity, so a steady frame
// allocates nothing.
// Depends on core/Node and actions/Action.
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

private:
    void stepActions(Node* node, float dt);
    void stepTimers(Node* node, float dt);
    void compact();

    std::vector<Node*> nodes_;
    bool dirty_ = false;
    // Reused from frame to frame; empty between uses.
    std::vector<Node*> frameNodes_;
    std::vector<Action*> nodeActions_;  // retained while in use
};

}  // namespace eng
