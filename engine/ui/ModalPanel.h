// ModalPanel: a box of text drawn over everything, with up to a few
// buttons, that takes every touch and the back key while it is up. A
// button is pressed by a touch that begins and ends on it; a panel
// without buttons is dismissed by any tap. The back key dismisses it.
// Pressing or dismissing takes the panel down first (from the director's
// overlay, or from its parent) and then calls the handler.
// Made of colour rectangles and TrueType labels; needs no pictures. A look
// may give sprite frames for the box and for each button (stretched over
// them) and the texts' colours; a frame that is not loaded leaves the plain
// rectangle.
// Depends on render (SpriteFrame), core (Scene, Director, Sprite), ui/Labels.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace eng {

// Before every game handler, menus included.
inline constexpr int kModalTouchPriority = -1024;

class ModalPanel : public ColorLayer {
public:
    struct Button {
        std::string text;
        std::function<void()> pressed;
    };
    struct Look {
        std::string box;                   // sprite frame of the box, or none
        std::vector<std::string> buttons;  // one frame a button, in order; the last serves the rest
        Color3 title{255, 220, 120};
        Color3 text{255, 255, 255};
        Color3 buttonText{255, 255, 255};
    };

    // `lines` go under the title, one label each. `dismissed` runs for the
    // back key (and for a tap when there are no buttons).
    static ModalPanel* create(const std::string& title, const std::vector<std::string>& lines,
                              std::vector<Button> buttons, std::function<void()> dismissed);
    static ModalPanel* create(const std::string& title, const std::vector<std::string>& lines,
                              std::vector<Button> buttons, std::function<void()> dismissed, const Look& look);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void keyBackClicked() override;

    // Presses button `index` as a tap would (no-op when out of range).
    void press(std::size_t index);
    void dismiss();
    std::size_t buttonCount() const { return buttons_.size(); }
    // The button's rectangle on screen, in design units.
    Rect buttonBox(std::size_t index) const;

private:
    bool build(const std::string& title, const std::vector<std::string>& lines);
    void addButtons(Node* box);
    // The look's picture stretched over `area`, which is then left undrawn; false without one.
    static bool dress(ColorLayer* area, const std::string& frame);
    void takeDown();
    int buttonAt(Vec2 point) const;

    std::vector<Button> buttons_;
    std::vector<Node*> buttonNodes_;  // children of the box
    std::function<void()> dismissed_;
    Look look_;
};

}  // namespace eng
