// ModalPanel: the shade, the box, its texts and buttons, and their input.
#include "engine/ui/ModalPanel.h"

#include "engine/core/Director.h"
#include "engine/ui/Labels.h"

namespace eng {

namespace {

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
const Color3 kTitleColor(255, 220, 120);

// The anchor is the centre, so `at` is the middle of the text, not its corner.
TextLabel* label(const std::string& text, float size, Vec2 at) {
    TextLabel* l = TextLabel::create(text, "Arial", size);
    l->setAnchorPoint({0.5f, 0.5f});
    l->setPosition(at);
    return l;
}

}  // namespace

ModalPanel* ModalPanel::create(const std::string& title, const std::vector<std::string>& lines,
                               std::vector<Button> buttons, std::function<void()> dismissed) {
    auto* panel = new ModalPanel();
    // The buttons must be in place before build(), which uses them for the height of the box and
    // to create their nodes.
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
    // One step more than the number of lines leaves room below the title. With two lines and some
    // buttons this is 80 + 34 + 120 + 112 = 346; without buttons it is 234.
    const float height = kPadding * 2 + kTitleSize + kLineStep * static_cast<float>(lines.size() + 1) + buttonsHeight;

    ColorLayer* box = ColorLayer::create(kBoxColor, 255, Size(kBoxWidth, height));
    box->setPosition((win.width - kBoxWidth) / 2, (win.height - height) / 2);
    addChild(box, 0);

    // y counts up from the bottom of the box, so the text is laid out by lowering it. At height
    // 346 the title is centred at 289 and two lines follow at 229 and 189, above the buttons,
    // which span 40 to 112.
    float y = height - kPadding - kTitleSize / 2;
    TextLabel* heading = label(title, kTitleSize, {kBoxWidth / 2, y});
    heading->setColor(kTitleColor);
    box->addChild(heading, 1);
    y -= kLineStep * 1.5f;
    for (const std::string& line : lines) {
        box->addChild(label(line, kLineSize, {kBoxWidth / 2, y}), 1);
        y -= kLineStep;
    }
    addButtons(box);

    setTouchEnabled(true);
    setBackKeyEnabled(true);
    return true;
}

void ModalPanel::addButtons(Node* box) {
    const float count = static_cast<float>(buttons_.size());
    // The row is centred in the box: two buttons take 440, so they start at x = 60 and 300. With
    // no buttons the row comes out negative, but the loop does not run.
    const float row = count * kButtonWidth + (count - 1) * kButtonGap;
    float x = (kBoxWidth - row) / 2;
    for (const Button& b : buttons_) {
        ColorLayer* button = ColorLayer::create(kButtonColor, 255, Size(kButtonWidth, kButtonHeight));
        button->setPosition(x, kPadding);
        button->addChild(label(b.text, kButtonTextSize, {kButtonWidth / 2, kButtonHeight / 2}), 1);
        box->addChild(button, 1);
        // Nodes are added in the order of buttons_, so an index found by buttonAt() is also the
        // index that press() needs.
        buttonNodes_.push_back(button);
        x += kButtonWidth + kButtonGap;
    }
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
    // The test for began >= 0 matters: a touch that begins and ends outside every button gives -1
    // twice, which would otherwise compare as equal.
    if (began >= 0 && began == buttonAt(touch->getLocation())) press(static_cast<std::size_t>(began));
}

// The back key runs the dismissed handler even when the panel has buttons, and none of their
// handlers.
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
    // The handler is copied out first because takeDown() may destroy the panel, and buttons_ with
    // it. Nothing after that call may touch a member. dismiss() follows the same rule.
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
    // Leaving the overlay or the parent may drop the last other reference. This one puts off
    // destruction until the end of this method, so the panel may be gone once it returns.
    Ref<ModalPanel> keep(this);
    Director& director = Director::shared();
    // A panel that is neither the overlay nor has a parent is left alone, and the caller still
    // runs its handler.
    if (director.getOverlay() == this) {
        director.setOverlay(nullptr);
    } else if (getParent()) {
        removeFromParent(true);
    }
}

}  // namespace eng
