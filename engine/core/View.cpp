// View: frame size and the exact-fit mapping.
#include "engine/core/View.h"

namespace eng {

// Holds the one shared mapping between frame pixels and design units, scaling x and y separately.
View* View::shared() {
    static View view;
    return &view;
}

void View::setFrameSize(float width, float height) {
    frame_ = {width, height};
    area_ = Rect(0, 0, width, height);
}

void View::setPictureArea(Rect area) { area_ = area; }

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    design_ = {width, height};
    policy_ = policy;
}

float View::getScaleX() const {
    return design_.width > 0 && area_.size.width > 0 ? area_.size.width / design_.width : 1.0f;
}
float View::getScaleY() const {
    return design_.height > 0 && area_.size.height > 0 ? area_.size.height / design_.height : 1.0f;
}

Vec2 View::frameToDesign(Vec2 pixel) const {
    // Flips y as well as scaling: with a 480x320 design filling a 960x640 frame, pixel (960, 160)
    // gives x 960 / 2 = 480 and y 320 - 160 / 2 = 240.
    return {(pixel.x - area_.origin.x) / getScaleX(), design_.height - (pixel.y - area_.origin.y) / getScaleY()};
}

}  // namespace eng
