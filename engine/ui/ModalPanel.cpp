// ModalPanel: the shade, the box, its texts and buttons, and their input.
#include "engine/ui/ModalPanel.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/Labels.h"

namespace eng {

namespace {

// Builds a modal box of text and buttons on top of a shading colour layer and turns touches and
// the back key into one handler call. create() stores the look, buttons and handler, then build()
// lays out the box from them, with addButtons() and dress() filling in the parts. On input,
// buttonAt() maps a point to an index shared by buttons_ and buttonNodes_, and press() or
// dismiss() copies the handler, calls takeDown() and only then runs the copy.
constexpr uint8_t kShade = 160;
constexpr float kBoxWidth = 560.0f;
constexpr float kTitleSize = 34.0f;
constexpr float kLineSize = 24.0f;
constexpr float kLineStep = 40.0f;
constexpr float kPadding = 40.0f;
constexpr float kButtonWidth = 200.0f;
constexpr float kButtonHeight = 72.0f;
constexpr float kButtonGap = 40.0f;
constexpr float kButtonTextSize = 28.0f;
const Color3 kBoxColor(34, 52, 92);
const Color3 kButtonColor(64, 150, 84);

// Centre anchoring means the position given is the middle of the text, so callers pass centre
// points within the parent.
TextLabel* label(const std::string& text, float size, Vec2 at) {
    TextLabel* l = TextLabel::create(text, "Arial", size);
    l->setAnchorPoint({0.5f, 0.5f});
    l->setPosition(at);
    return l;
}

}  // namespace

ModalPanel* ModalPanel::create(const std::string& title, const std::vector<std::string>& lines,
                               std::vector<Button> buttons, std::function<void()> dismissed) {
    return create(title, lines, std::move(buttons), std::move(dismissed), Look());
}

ModalPanel* ModalPanel::create(const std::string& title, const std::vector<std::string>& lines,
                               std::vector<Button> buttons, std::function<void()> dismissed, const Look& look) {
    // The members must be set before build(), which reads look_ and buttons_. A panel that fails
    // to build is deleted directly, because it has not yet been handed to autoreleased().
    auto* panel = new ModalPanel();
    panel->look_ = look;
    panel->buttons_ = std::move(buttons);
    panel->dismissed_ = std::move(dismissed);
    if (!panel->build(title, lines)) {
        delete panel;
        return nullptr;
    }
    return autoreleased(panel);
}

bool ModalPanel::build(const std::string& title, const std::vector<std::string>& lines) {
    if (!initWithColor(Color3(0, 0, 0), kShade)) return false;
    const Size win = getContentSize();
    const float buttonsHeight = buttons_.empty() ? 0.0f : kButtonHeight + kPadding;
    // Two lines and a row of buttons give 80 + 34 + 120 + 112 = 346; without buttons the last term
    // is 0, giving 234.
    const float height = kPadding * 2 + kTitleSize + kLineStep * static_cast<float>(lines.size() + 1) + buttonsHeight;

    ColorLayer* box = ColorLayer::create(kBoxColor, 255, Size(kBoxWidth, height));
    box->setPosition((win.width - kBoxWidth) / 2, (win.height - height) / 2);
    addChild(box, 0);
    dress(box, look_.box);

    // Heights count up from the box's bottom. In a 346-high box the title is centred at 289, and
    // the lines follow at 229 and 189, above the button tops at 112.
    float y = height - kPadding - kTitleSize / 2;
    TextLabel* heading = label(title, kTitleSize, {kBoxWidth / 2, y});
    heading->setColor(look_.title);
    box->addChild(heading, 1);
    y -= kLineStep * 1.5f;
    for (const std::string& line : lines) {
        TextLabel* text = label(line, kLineSize, {kBoxWidth / 2, y});
        text->setColor(look_.text);
        box->addChild(text, 1);
        y -= kLineStep;
    }
    addButtons(box);

    setTouchEnabled(true);
    setBackKeyEnabled(true);
    return true;
}

void ModalPanel::addButtons(Node* box) {
    const float count = static_cast<float>(buttons_.size());
    // Two buttons make a row of 440, so x starts at 60 and the second button stands at 300.
    const float row = count * kButtonWidth + (count - 1) * kButtonGap;
    float x = (kBoxWidth - row) / 2;
    for (const Button& b : buttons_) {
        ColorLayer* button = ColorLayer::create(kButtonColor, 255, Size(kButtonWidth, kButtonHeight));
        button->setPosition(x, kPadding);
        const std::size_t i = buttonNodes_.size();
        // Clamping lets the last frame serve the remaining buttons: with two frames, button 2
        // takes index 1. The outer test keeps size() - 1 from wrapping on an empty list.
        if (!look_.buttons.empty()) dress(button, look_.buttons[std::min(i, look_.buttons.size() - 1)]);
        TextLabel* text = label(b.text, kButtonTextSize, {kButtonWidth / 2, kButtonHeight / 2});
        text->setColor(look_.buttonText);
        button->addChild(text, 1);
        box->addChild(button, 1);
        buttonNodes_.push_back(button);
        x += kButtonWidth + kButtonGap;
    }
}

bool ModalPanel::dress(ColorLayer* area, const std::string& frame) {
    if (frame.empty() || !SpriteFrameCache::shared().frame(frame)) return false;
    Sprite* picture = Sprite::createWithSpriteFrameName(frame);
    const Size size = picture->getContentSize();
    // A picture without area would make the scale divisions below divide by zero. Every false
    // return comes before the area is changed, so the plain rectangle stays visible.
    if (size.width <= 0 || size.height <= 0) return false;
    const Size fill = area->getContentSize();
    picture->setAnchorPoint({0, 0});
    picture->setPosition(0, 0);
    picture->setScaleX(fill.width / size.width);
    picture->setScaleY(fill.height / size.height);
    area->addChild(picture, 0);
    area->setOpacity(0);
    return true;
}

void ModalPanel::registerWithTouchDispatcher() {
    Director::shared().touchDispatcher().addHandler(this, this, kModalTouchPriority, true);
}

// Every touch is the panel's while it is up.
bool ModalPanel::onTouchBegan(Touch*) { return true; }

void ModalPanel::onTouchEnded(Touch* touch) {
    if (buttons_.empty()) {
        dismiss();
        return;
    }
    const int began = buttonAt(touch->getStartLocation());
    // Both ends must hit the same button. The sign test matters because a tap beside the buttons
    // yields -1 twice, which would otherwise count as a match.
    if (began >= 0 && began == buttonAt(touch->getLocation())) press(static_cast<std::size_t>(began));
}

void ModalPanel::keyBackClicked() { dismiss(); }

Rect ModalPanel::buttonBox(std::size_t index) const {
    return index < buttonNodes_.size() ? buttonNodes_[index]->worldBox() : Rect();
}

int ModalPanel::buttonAt(Vec2 point) const {
    for (std::size_t i = 0; i < buttonNodes_.size(); ++i) {
        if (buttonBox(i).containsPoint(point)) return static_cast<int>(i);
    }
    return -1;
}

void ModalPanel::press(std::size_t index) {
    if (index >= buttons_.size()) return;
    // The handler is copied because takeDown() may free the panel and buttons_ with it; no member
    // may be used after that call.
    const std::function<void()> pressed = buttons_[index].pressed;
    takeDown();
    if (pressed) pressed();
}

void ModalPanel::dismiss() {
    const std::function<void()> dismissed = dismissed_;
    takeDown();
    if (dismissed) dismissed();
}

void ModalPanel::takeDown() {
    // Dropping the overlay or leaving the parent may release the last other reference, so this one
    // keeps the panel alive until the function returns.
    Ref<ModalPanel> keep(this);
    Director& director = Director::shared();
    if (director.getOverlay() == this) {
        director.setOverlay(nullptr);
    } else if (getParent()) {
        removeFromParent(true);
    }
}

}  // namespace eng
