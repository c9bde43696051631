// BackKeyDispatcher: delivers the platform's back key to the handler that
// enabled key input last: the screen on top (a dialog over a menu, the
// pause board over the HUD). When it goes, the one below hears the key.
// The desktop's mouse wheel goes to the same screen on top.
// Depends on base/RefCounted (the handler's owner is kept alive while it
// handles the key).
#pragma once

#include <vector>

namespace eng {

class RefCounted;

class BackKeyHandler {
public:
    virtual ~BackKeyHandler() = default;
    virtual void keyBackClicked() {}
    // Wheel steps: dy up (positive) or down, dx right or left.
    virtual void onWheel(float /*dx*/, float /*dy*/) {}
};

class BackKeyDispatcher {
public:
    // `owner`, when given, is the object that is the handler.
    void add(BackKeyHandler* handler, RefCounted* owner = nullptr);
    void remove(BackKeyHandler* handler);
    bool has(const BackKeyHandler* handler) const;
    void clear() { handlers_.clear(); }
    void dispatchBack();
    void dispatchWheel(float dx, float dy);

private:
    struct Entry {
        BackKeyHandler* handler = nullptr;
        RefCounted* owner = nullptr;
    };
    std::vector<Entry> handlers_;
};

}  // namespace eng
