// Notification centre. A post works on a snapshot of the matching observers,
// so the list may change under it; shared ownership keeps a running
// observer's callback alive even when it removes itself.
#include "engine/data/Notifications.h"

#include <algorithm>

namespace eng {

NotificationCenter& NotificationCenter::shared() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* target, const std::string& name, Callback fn) {
    // A repeated add keeps the first callback and drops the new one. To change a callback, remove
    // the observer first. The target is only compared as an address, never dereferenced.
    for (const auto& o : observers_) {
        if (o->target == target && o->name == name) return;
    }
    observers_.push_back(std::make_shared<Observer>(Observer{target, name, std::move(fn)}));
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    removeWhere([&](const Observer& o) { return o.target == target && o.name == name; });
}

void NotificationCenter::removeAllObservers(const void* target) {
    removeWhere([&](const Observer& o) { return o.target == target; });
}

void NotificationCenter::removeWhere(const std::function<bool(const Observer&)>& match) {
    auto gone = std::remove_if(observers_.begin(), observers_.end(), [&](const std::shared_ptr<Observer>& o) {
        if (!match(*o)) return false;
        // Erasing the entry only shortens the list. A running post holds the same Observer through
        // its snapshot, and this flag is what tells it to skip the call.
        o->removed = true;
        return true;
    });
    observers_.erase(gone, observers_.end());
}

void NotificationCenter::post(const std::string& name, RefCounted* object) {
    // Callbacks may add or remove observers, which would invalidate iterators into observers_, so
    // the calls run over this copy.
    std::vector<std::shared_ptr<Observer>> due;
    for (const auto& o : observers_) {
        if (o->name == name) due.push_back(o);
    }
    for (const auto& o : due) {
        // Checked just before each call: with A, B and C due, if A removes B and adds D, only A
        // and C run. An empty callback would throw if called.
        if (!o->removed && o->fn) o->fn(object);
    }
}

int NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<int>(std::count_if(observers_.begin(), observers_.end(),
                                          [&](const std::shared_ptr<Observer>& o) { return o->name == name; }));
}

}  // namespace eng
