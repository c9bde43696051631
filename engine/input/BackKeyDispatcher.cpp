// BackKeyDispatcher: the back key to every handler that asked for it.
#include "engine/input/BackKeyDispatcher.h"

#include <algorithm>

namespace eng {

void BackKeyDispatcher::add(BackKeyHandler* handler) {
    if (handler && !has(handler)) handlers_.push_back(handler);
}

void BackKeyDispatcher::remove(BackKeyHandler* handler) {
    handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), handler), handlers_.end());
}

bool BackKeyDispatcher::has(const BackKeyHandler* handler) const {
    return std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end();
}

void BackKeyDispatcher::dispatchBack() {
    const std::vector<BackKeyHandler*> snapshot = handlers_;
    for (BackKeyHandler* h : snapshot) {
        if (has(h)) h->keyBackClicked();
    }
}

}  // namespace eng
