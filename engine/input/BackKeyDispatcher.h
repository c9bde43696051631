// BackKeyDispatcher: delivers the platform's back key to every handler that
// enabled key input, in the order they did.
// Depends on nothing beyond the standard library.
#pragma once

#include <vector>

namespace eng {

class BackKeyHandler {
public:
    virtual ~BackKeyHandler() = default;
    virtual void keyBackClicked() {}
};

class BackKeyDispatcher {
public:
    void add(BackKeyHandler* handler);
    void remove(BackKeyHandler* handler);
    bool has(const BackKeyHandler* handler) const;
    void clear() { handlers_.clear(); }
    void dispatchBack();

private:
    std::vector<BackKeyHandler*> handlers_;
};

}  // namespace eng
