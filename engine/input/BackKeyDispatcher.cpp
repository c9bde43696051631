// BackKeyDispatcher: the back key to the newest handler that asked for it.
#include "engine/input/BackKeyDispatcher.h"

#include <algorithm>

#include "engine/base/RefCounted.h"

namespace eng {

void BackKeyDispatcher::add(BackKeyHandler* handler, RefCounted* owner) {
    if (handler && !has(handler)) handlers_.push_back({handler, owner});
}

void BackKeyDispatcher::remove(BackKeyHandler* handler) {
    handlers_.erase(
        std::remove_if(handlers_.begin(), handlers_.end(), [handler](const Entry& e) { return e.handler == handler; }),
        handlers_.end());
}

bool BackKeyDispatcher::has(const BackKeyHandler* handler) const {
    return std::any_of(handlers_.begin(), handlers_.end(), [handler](const Entry& e) { return e.handler == handler; });
}

void BackKeyDispatcher::dispatchBack() {
    if (handlers_.empty()) return;
    const Entry top = handlers_.back();
    // The handler may remove itself (and so free itself) while it handles the key.
    Ref<RefCounted> keep(top.owner);
    top.handler->keyBackClicked();
}

void BackKeyDispatcher::dispatchWheel(float dx, float dy) {
    if (handlers_.empty()) return;
    const Entry top = handlers_.back();
    Ref<RefCounted> keep(top.owner);
    top.handler->onWheel(dx, dy);
}

}  // namespace eng
