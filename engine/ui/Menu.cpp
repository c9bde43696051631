// Menu: touch handling for its items.
#include "engine/ui/Menu.h"

#include "engine/core/Director.h"

namespace eng {

Menu* Menu::create() { return create(std::vector<MenuItem*>{}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return create(std::vector<MenuItem*>(items)); }

Menu* Menu::create(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!menu->init()) {
        delete menu;
        return nullptr;
    }
    for (MenuItem* item : items) {
        if (item) menu->addChild(item);
    }
    return autoreleased(menu);
}

bool Menu::init() {
    if (!Layer::init()) return false;
    setPosition(0, 0);
    setTouchEnabled(true);
    return true;
}

void Menu::registerWithTouchDispatcher() {
    Director::shared().touchDispatcher().addHandler(this, this, kMenuTouchPriority, true);
}

bool Menu::visibleOnScreen() const {
    // Visibility is a flag on each node, so a shown menu inside a hidden parent is found out only
    // by walking up to the root.
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

MenuItem* Menu::itemAt(const Touch& touch) const {
    // The point goes into the menu's own space because rect() gives a child's box in its parent's
    // space. Only direct children are tested.
    const Vec2 p = convertTouchToNodeSpace(touch);
    // Topmost first: the last child in drawing order wins.
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(p)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // A held selection means a touch is already in progress, so a second finger is refused and
    // cannot replace the first one's item.
    if (!visibleOnScreen() || selected_) return false;
    MenuItem* item = itemAt(*touch);
    if (!item) return false;
    selected_ = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    // Sliding off every item yields null, which clears the selection, so ending there activates
    // nothing. Sliding back, or onto another item, selects again.
    MenuItem* item = itemAt(*touch);
    if (item == selected_.get()) return;
    if (selected_) selected_->unselected();
    selected_ = item;
    if (selected_) selected_->selected();
}

namespace {
std::function<void(MenuItem*)>& activationHook() {
    static std::function<void(MenuItem*)> hook;
    return hook;
}
}  // namespace

void Menu::setActivationHook(std::function<void(MenuItem*)> hook) { activationHook() = std::move(hook); }

void Menu::onTouchEnded(Touch*) {
    // The selection moves to a local before any outside code runs. If the hook or the call-back
    // takes the menu off stage, onExit() then finds nothing left to drop.
    Ref<MenuItem> item = selected_;
    selected_ = Ref<MenuItem>();
    if (!item) return;
    // The hook or the call-back may release the menu, so this reference keeps it alive until the
    // method returns.
    Ref<Menu> keep(this);
    item->unselected();
    if (activationHook()) activationHook()(item.get());
    item->activate();
}

void Menu::onTouchCancelled(Touch*) { dropSelection(); }

void Menu::onExit() {
    dropSelection();
    Layer::onExit();
}

void Menu::dropSelection() {
    if (selected_) selected_->unselected();
    selected_ = Ref<MenuItem>();
}

}  // namespace eng
