// Call-back actions.
#include "engine/actions/CallBack.h"

namespace eng {

// Runs stored calls as instant actions: create or make fills a new action and hands it back
// autoreleased, and update makes the call whatever the progress value. The two node variants pass
// target_, the node that runs the action, to a member function of callee_. Copies share the callee
// and the data pointer.
CallBack* CallBack::create(std::function<void()> fn) {
    auto* a = new CallBack();
    a->fn_ = std::move(fn);
    return autoreleased(a);
}

void CallBack::update(float) {
    if (fn_) fn_();
}

CallBack* CallBack::copy() const { return create(fn_); }

CallWithNode* CallWithNode::make(Node* target, Handler fn) {
    auto* a = new CallWithNode();
    a->callee_ = target;
    a->fn_ = fn;
    return autoreleased(a);
}

void CallWithNode::update(float) {
    if (callee_ && fn_) {
        // The handler may drop the last other reference to this action, and callee_ with it; the
        // local reference keeps the node alive until its member function returns.
        Ref<Node> callee = callee_;
        (callee.get()->*fn_)(target_);
    }
}

CallWithNode* CallWithNode::copy() const { return make(callee_.get(), fn_); }

CallWithNodeAndData* CallWithNodeAndData::make(Node* target, Handler fn, void* data) {
    auto* a = new CallWithNodeAndData();
    a->callee_ = target;
    a->fn_ = fn;
    a->data_ = data;
    return autoreleased(a);
}

void CallWithNodeAndData::update(float) {
    if (callee_ && fn_) {
        Ref<Node> callee = callee_;
        (callee.get()->*fn_)(target_, data_);
    }
}

CallWithNodeAndData* CallWithNodeAndData::copy() const { return make(callee_.get(), fn_, data_); }

}  // namespace eng
