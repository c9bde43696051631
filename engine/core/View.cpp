// View: frame size and the exact-fit mapping.
#include "engine/core/View.h"

namespace eng {

View* View::shared() {
    static View view;
    return &view;
}

void View::setFrameSize(float width, float height) { frame_ = {width, height}; }

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    design_ = {width, height};
    policy_ = policy;
}

float View::getScaleX() const {
    return design_.width > 0 && frame_.width > 0 ? frame_.width / design_.width : 1.0f;
}
float View::getScaleY() const {
    return design_.height > 0 && frame_.height > 0 ? frame_.height / design_.height : 1.0f;
}

Vec2 View::frameToDesign(Vec2 pixel) const {
    return {pixel.x / getScaleX(), design_.height - pixel.y / getScaleY()};
}

}  // namespace eng
