// View: the drawing surface as the game sees it: its frame size in pixels
// and the design resolution mapped onto it. Only the exact-fit policy
// exists: the design area fills the picture area, x and y scaled apart.
// The picture area is the whole frame unless a shell letterboxes it (the
// desktop window keeps the design's shape with bars beside or above it).
// Until the game sets its design size, design units are frame pixels.
// Depends on base/Geometry.
#pragma once

#include "engine/base/Geometry.h"

namespace eng {

enum class ResolutionPolicy { ExactFit = 0 };

class View {
public:
    // The engine's shared view.
    static View* shared();

    // Also makes the whole frame the picture area again.
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frame_; }
    // Where the design area is drawn, in frame pixels from the top-left corner.
    void setPictureArea(Rect area);
    Rect getPictureArea() const { return area_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

    float getScaleX() const;
    float getScaleY() const;
    // A frame pixel (origin top-left) in design units (origin bottom-left).
    Vec2 frameToDesign(Vec2 pixel) const;

private:
    Size frame_;
    Rect area_;
    Size design_;
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
};

}  // namespace eng
