// Call-backs as actions, for the end of a sequence: a plain function, a
// member function of a target node given the node that runs the action, or
// the same with a data pointer. The target is kept alive until the action
// goes away.
// Depends on core/Action and core/Node.
#pragma once

#include <functional>

#include "engine/core/Action.h"
#include "engine/core/Node.h"

namespace eng {

class CallBack : public InstantAction {
public:
    static CallBack* create(std::function<void()> fn);
    void update(float t) override;
    CallBack* copy() const override;
    CallBack* reverse() const override { return copy(); }

private:
    std::function<void()> fn_;
};

class CallWithNode : public InstantAction {
public:
    using Handler = void (Node::*)(Node*);

    template <class T>
    static CallWithNode* create(T* target, void (T::*fn)(Node*)) {
        return make(target, static_cast<Handler>(fn));
    }
    static CallWithNode* make(Node* target, Handler fn);

    void update(float t) override;
    CallWithNode* copy() const override;
    CallWithNode* reverse() const override { return copy(); }

private:
    Ref<Node> callee_;
    Handler fn_ = nullptr;
};

class CallWithNodeAndData : public InstantAction {
public:
    using Handler = void (Node::*)(Node*, void*);

    template <class T>
    static CallWithNodeAndData* create(T* target, void (T::*fn)(Node*, void*), void* data) {
        return make(target, static_cast<Handler>(fn), data);
    }
    static CallWithNodeAndData* make(Node* target, Handler fn, void* data);

    void update(float t) override;
    CallWithNodeAndData* copy() const override;
    CallWithNodeAndData* reverse() const override { return copy(); }

private:
    Ref<Node> callee_;
    Handler fn_ = nullptr;
    void* data_ = nullptr;
};

}  // namespace eng
