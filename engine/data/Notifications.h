// Notification centre: observers by (target, name), called inside post in
// the order they were added. Adding or removing observers while a post is
// running is safe. Depends on base/RefCounted (the posted object).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefCounted.h"

namespace eng {

class NotificationCenter {
public:
    using Callback = std::function<void(RefCounted* object)>;

    static NotificationCenter& shared();

    // A second add for the same target and name is ignored.
    void addObserver(const void* target, const std::string& name, Callback fn);
    void removeObserver(const void* target, const std::string& name);
    void removeAllObservers(const void* target);
    // Calls the observers registered when the post starts; one removed
    // meanwhile is skipped, one added meanwhile waits for the next post.
    void post(const std::string& name, RefCounted* object = nullptr);
    int observerCount(const std::string& name) const;

private:
    struct Observer {
        const void* target;
        std::string name;
        Callback fn;
        bool removed = false;
    };

    void removeWhere(const std::function<bool(const Observer&)>& match);

    std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace eng
