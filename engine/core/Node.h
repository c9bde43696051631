// Node: the scene-graph element. A node owns its children (retained),
// keeps them ordered by z-order and then by arrival, carries a transform
// (position, anchor, size, scale), visibility, opacity and colour, runs
// actions and schedules through the director's scheduler, and is told when
// it goes on stage, when its scene's entry has finished and when it leaves.
// A freed node's small child list keeps its room for another node's first
// child.
// Depends on core (RefCounted, Geometry); actions and schedules through
// core/Scheduler; drawing through render/Renderer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"

namespace eng {

class Action;
class Renderer;
class Touch;
class DumpFields;
class Node;

// A scheduled member function of a node, called with the elapsed seconds.
using Selector = void (Node::*)(float);

template <class T>
Selector selector(void (T::*fn)(float)) {
    return static_cast<Selector>(fn);
}

inline constexpr int kNoTag = -1;

class Node : public RefCounted {
public:
    static Node* create();
    Node();
    ~Node() override;

    // Set-up after construction; false when the node cannot be used.
    virtual bool init();

    // --- tree ---
    virtual void addChild(Node* child, int zOrder = 0, int tag = kNoTag);
    // With clean-up the subtree's actions and schedules stop.
    void removeChild(Node* child, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void reorderChild(Node* child, int zOrder);

    Node* getParent() const { return parent_; }
    // In drawing order: by z-order, later arrivals above earlier ones.
    const std::vector<Node*>& getChildren() const { return children_; }
    Node* getChildByTag(int tag) const;
    // `node` while it is one of this node's children, else null. Safe with a
    // pointer to a node that has gone: it is only compared, never followed.
    template <class T>
    T* childOrNull(T* node) const {
        if (!node) return nullptr;
        for (Node* child : children_) {
            if (dynamic_cast<T*>(child) == node) return node;
        }
        return nullptr;
    }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int getZOrder() const { return zOrder_; }
    void setZOrder(int zOrder);

    // --- geometry and look ---
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 getPosition() const { return position_; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(Size s) { size_ = s; }
    Size getContentSize() const { return size_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The common scale when both axes agree (x otherwise).
    float getScale() const { return scaleX_; }
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Color3 c) { color_ = c; }
    Color3 getColor() const { return color_; }
    // Layers and scenes place their bottom-left corner at the position and
    // still scale about their anchor.
    void setIgnoresAnchorForPosition(bool v) { ignoresAnchor_ = v; }
    bool ignoresAnchorForPosition() const { return ignoresAnchor_; }

    // --- stage ---
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEntryFinished();
    virtual void onExit();
    // Stops the actions and schedules of this node and its subtree.
    virtual void cleanup();

    // --- actions ---
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    std::size_t numberOfRunningActions() const { return actions_.size(); }

    // --- schedules ---
    void scheduleUpdate();
    void unscheduleUpdate();
    bool isUpdateScheduled() const { return updateScheduled_; }
    virtual void update(float dt);
    // Calls `fn` every `interval` seconds (0: every frame) until unscheduled.
    // Scheduling the same selector again only changes its interval.
    void schedule(Selector fn, float interval = 0.0f);
    void unschedule(Selector fn);
    void unscheduleAll();
    bool isScheduled(Selector fn) const;

    // --- pausing ---
    void pauseSchedulesAndActions();
    void resumeSchedulesAndActions();
    bool isPaused() const { return paused_; }
    // How many times the node has been paused since it was made: a change
    // tells a touch's claimer it was paused while the finger was down.
    unsigned long pauseCount() const { return pauseCount_; }

    // --- transforms ---
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch& touch) const;
    // This node's rectangle in its parent's space.
    Rect boundingBox() const;
    // This node's rectangle on screen, in design units.
    Rect worldBox() const;

    // --- drawing ---
    void visit(Renderer& renderer, const Affine& parentTransform);
    virtual void draw(Renderer& renderer, const Affine& transform);

    // --- inspection ---
    // The C++ class name without the engine's namespace.
    std::string className() const;
    // Fields beyond the common ones for tree dumps (picture, text, ...).
    virtual void describe(DumpFields& fields) const;

private:
    friend class Scheduler;
    struct Timer {
        Selector fn = nullptr;
        float interval = 0.0f;
        double elapsed = 0.0;
        bool alive = true;
        unsigned long long firstTick = 0;  // the scheduler's frame it starts counting in
    };

    void detachChild(Node* child, bool cleanup);
    void registerWithScheduler();

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    int tag_ = kNoTag;
    int zOrder_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3 color_;
    bool ignoresAnchor_ = false;

    bool running_ = false;
    bool paused_ = true;  // nothing runs until the node goes on stage
    unsigned long pauseCount_ = 0;

    std::vector<Ref<Action>> actions_;
    bool updateScheduled_ = false;
    std::vector<std::shared_ptr<Timer>> timers_;
    bool inScheduler_ = false;
};

// Key/value pairs a node adds to its entry in a tree dump.
class DumpFields {
public:
    void set(const std::string& key, const std::string& value);
    void set(const std::string& key, bool value);
    // A string as a JSON literal.
    static std::string quote(const std::string& text);
    const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

private:
    // Values are kept as ready-to-write JSON.
    std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace eng
