// Menu items: buttons that a Menu activates when a touch ends on them.
// A sprite item shows a normal, a selected and a disabled picture (with no
// disabled picture, a disabled item shows its normal one dimmed); an image
// item is a sprite item made from image files; a toggle item holds several
// items, shows one and steps to the next before its call-back runs.
// Each item calls its target with itself when activated.
// Depends on core (Node, Sprite).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace eng {

class Sprite;
class MenuItem;

// A member function of the target that receives the activated item.
using MenuHandler = void (Node::*)(Node* sender);

template <class T>
MenuHandler menuHandler(void (T::*fn)(Node*)) {
    return static_cast<MenuHandler>(fn);
}

class MenuItem : public Node {
public:
    void setTarget(Node* target, MenuHandler handler);
    template <class T>
    void setTarget(T* target, void (T::*fn)(Node*)) {
        setTarget(static_cast<Node*>(target), menuHandler(fn));
    }
    void setCallback(std::function<void(MenuItem*)> fn) { callback_ = std::move(fn); }

    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The item's rectangle in its menu's space, after its transform.
    Rect rect() const { return boundingBox(); }

    void describe(DumpFields& fields) const override;

protected:
    MenuItem();

private:
    Node* target_ = nullptr;  // not retained: targets outlive their buttons
    MenuHandler handler_ = nullptr;
    std::function<void(MenuItem*)> callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

class SpriteMenuItem : public MenuItem {
public:
    // `selected` and `disabled` may be null.
    static SpriteMenuItem* create(Sprite* normal, Sprite* selected, Sprite* disabled = nullptr);
    bool initWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled);

    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selected_; }
    Sprite* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void describe(DumpFields& fields) const override;

private:
    void showImages();
    void dimNormalImage(bool dim);

    Sprite* normal_ = nullptr;
    Sprite* selected_ = nullptr;
    Sprite* disabled_ = nullptr;
    bool dimmed_ = false;
    Color3 undimmedColor_;
    uint8_t undimmedOpacity_ = 255;
};

class ImageMenuItem : public SpriteMenuItem {
public:
    // Image files below the asset root; empty names are left out.
    static ImageMenuItem* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage = "");
};

class ToggleMenuItem : public MenuItem {
public:
    static ToggleMenuItem* create(const std::vector<MenuItem*>& items);

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    std::size_t getSelectedIndex() const { return index_; }
    void setSelectedIndex(std::size_t index);
    MenuItem* getSelectedItem() const;
    void describe(DumpFields& fields) const override;

private:
    RefList<MenuItem> items_;
    std::size_t index_ = 0;
};

}  // namespace eng
