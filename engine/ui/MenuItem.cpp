// Menu items: activation, selection and pictures.
#include "engine/ui/MenuItem.h"

#include "engine/core/Sprite.h"

namespace eng {

MenuItem::MenuItem() { setAnchorPoint({0.5f, 0.5f}); }

void MenuItem::setTarget(Node* target, MenuHandler handler) {
    target_ = target;
    handler_ = handler;
}

void MenuItem::activate() {
    if (!enabled_) return;
    // A handler may remove this item from its menu. The reference keeps the item, and the
    // callback_ being run from it, alive to the end.
    Ref<MenuItem> keep(this);
    if (target_ && handler_) {
        // The target is held just for the call, in case its handler releases it. The handler runs
        // first, and a callback_ that is also set runs after it.
        Ref<Node> target(target_);
        (target_->*handler_)(this);
    }
    if (callback_) callback_(this);
}

void MenuItem::selected() { selected_ = true; }
void MenuItem::unselected() { selected_ = false; }

void MenuItem::describe(DumpFields& fields) const { fields.set("enabled", enabled_); }

SpriteMenuItem* SpriteMenuItem::create(Sprite* normal, Sprite* selected, Sprite* disabled) {
    auto* item = new SpriteMenuItem();
    item->initWithSprites(normal, selected, disabled);
    return autoreleased(item);
}

bool SpriteMenuItem::initWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled) {
    normal_ = normal;
    // This selected_ is the picture and hides the base class's flag of the same name. The flag is
    // read through isSelected().
    selected_ = selected;
    disabled_ = disabled;
    for (Sprite* s : {normal_, selected_, disabled_}) {
        if (!s) continue;
        // All pictures share the item's lower-left corner, so changing state swaps them in place.
        s->setAnchorPoint({0, 0});
        s->setPosition(0, 0);
        addChild(s);
    }
    // The size comes from the normal picture alone, so the touch area stays the same in every
    // state.
    if (normal_) setContentSize(normal_->getContentSize());
    showImages();
    return normal_ != nullptr;
}

void SpriteMenuItem::showImages() {
    // At most one picture is visible. The normal one stands in for a missing one: a disabled item
    // with no disabled picture has both flags false, so the normal picture shows and is dimmed
    // below.
    const bool useDisabled = !isEnabled() && disabled_;
    const bool useSelected = isEnabled() && isSelected() && selected_;
    if (normal_) normal_->setVisible(!useDisabled && !useSelected);
    if (selected_) selected_->setVisible(useSelected);
    if (disabled_) disabled_->setVisible(useDisabled);
    dimNormalImage(!isEnabled() && !disabled_);
}

// Darker and partly see-through, so a disabled button looks disabled.
void SpriteMenuItem::dimNormalImage(bool dim) {
    // Dimming twice in a row would save the already dimmed colour as the original, so a repeated
    // call must stop here.
    if (!normal_ || dim == dimmed_) return;
    dimmed_ = dim;
    if (dim) {
        undimmedColor_ = normal_->getColor();
        undimmedOpacity_ = normal_->getOpacity();
        const Color3 c = undimmedColor_;
        normal_->setColor(Color3(c.r / 2, c.g / 2, c.b / 2));
        // The product is computed as int, so it does not overflow a byte: 255 * 3 / 5 gives 153.
        normal_->setOpacity(static_cast<uint8_t>(undimmedOpacity_ * 3 / 5));
    } else {
        // The saved values are put back as they were, so a colour or opacity given to the normal
        // picture while it was dimmed is lost here.
        normal_->setColor(undimmedColor_);
        normal_->setOpacity(undimmedOpacity_);
    }
}

void SpriteMenuItem::selected() {
    // The base call sets the flag that showImages() reads, so it has to come first. The same order
    // holds in unselected() and setEnabled().
    MenuItem::selected();
    showImages();
}

void SpriteMenuItem::unselected() {
    MenuItem::unselected();
    showImages();
}

void SpriteMenuItem::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showImages();
}

void SpriteMenuItem::describe(DumpFields& fields) const {
    MenuItem::describe(fields);
    if (normal_ && !normal_->getPictureName().empty()) {
        fields.set(normal_->showsFrame() ? "frame" : "image", normal_->getPictureName());
    }
}

ImageMenuItem* ImageMenuItem::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage) {
    auto* item = new ImageMenuItem();
    Sprite* normal = Sprite::create(normalImage);
    Sprite* selected = selectedImage.empty() ? nullptr : Sprite::create(selectedImage);
    Sprite* disabled = disabledImage.empty() ? nullptr : Sprite::create(disabledImage);
    item->initWithSprites(normal, selected, disabled);
    return autoreleased(item);
}

ToggleMenuItem* ToggleMenuItem::create(const std::vector<MenuItem*>& items) {
    auto* toggle = new ToggleMenuItem();
    for (MenuItem* i : items) {
        if (i) toggle->items_.push_back(i);
    }
    toggle->setSelectedIndex(0);
    return autoreleased(toggle);
}

void ToggleMenuItem::setSelectedIndex(std::size_t index) {
    // An index out of range leaves the shown item as it is, which keeps index_ valid for items_
    // whenever the list is not empty.
    if (items_.empty() || index >= items_.size()) return;
    // The old item must go before index_ changes, because getSelectedItem() looks it up by index_.
    // On the first call from create() the item is not yet a child, so nothing is removed.
    if (MenuItem* shown = getSelectedItem(); shown && shown->getParent() == this) {
        removeChild(shown, false);
    }
    index_ = index;
    MenuItem* item = items_[index_];
    item->setAnchorPoint({0, 0});
    item->setPosition(0, 0);
    addChild(item);
    setContentSize(item->getContentSize());
}

MenuItem* ToggleMenuItem::getSelectedItem() const { return items_.empty() ? nullptr : items_[index_]; }

void ToggleMenuItem::activate() {
    // The enabled check is needed here as well as in the base class: without it a disabled toggle
    // would step and then skip its call-back.
    if (!isEnabled() || items_.empty()) return;
    // The step wraps: with two items, index 1 becomes (1 + 1) % 2 = 0. The call-back therefore
    // sees the new index. Only the toggle's own handlers run, not those of the item shown.
    setSelectedIndex((index_ + 1) % items_.size());
    MenuItem::activate();
}

void ToggleMenuItem::selected() {
    MenuItem::selected();
    if (MenuItem* i = getSelectedItem()) i->selected();
}

void ToggleMenuItem::unselected() {
    MenuItem::unselected();
    // Menu calls unselected() before activate(), so this reaches the item that was highlighted.
    // After the step it would reach the next one and leave the old one highlighted.
    if (MenuItem* i = getSelectedItem()) i->unselected();
}

void ToggleMenuItem::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Hidden items are updated too, so whichever one is shown next already has the right state.
    for (MenuItem* i : items_) i->setEnabled(enabled);
}

void ToggleMenuItem::describe(DumpFields& fields) const {
    MenuItem::describe(fields);
    if (auto* shown = dynamic_cast<SpriteMenuItem*>(getSelectedItem()); shown && shown->getNormalImage()) {
        Sprite* s = shown->getNormalImage();
        fields.set(s->showsFrame() ? "frame" : "image", s->getPictureName());
    }
}

}  // namespace eng
