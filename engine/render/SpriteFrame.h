// Sprite frames: named rectangles of a texture, loaded from plist atlases
// into one shared cache.
// Atlas format: a plist dict with "image" (the texture file name, relative
// to the atlas's own folder) and "frames", a dict of frame name -> dict with integer "x", "y", "w", "h"
// (pixels, origin top-left of the image).
// Depends on core, render/Texture and data/PropertyList.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"
#include "engine/render/Texture.h"

namespace eng {

class SpriteFrame : public RefCounted {
public:
    SpriteFrame(std::string name, Texture* texture, Rect pixelRect);

    const std::string& name() const { return name_; }
    Texture* texture() const { return texture_.get(); }
    // The frame's rectangle in the texture, in pixels, origin top-left.
    const Rect& pixelRect() const { return rect_; }
    Size size() const { return rect_.size; }

private:
    std::string name_;
    Ref<Texture> texture_;
    Rect rect_;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    // Loads every frame of an atlas; loading the same atlas again is a no-op.
    // False with a log line if the atlas or its image cannot be read. A frame
    // name that an earlier atlas already gave is replaced (logged).
    bool addAtlas(const std::string& plistName);
    // The frame, or null when no loaded atlas has it (no log; callers log).
    SpriteFrame* frame(const std::string& name) const;
    bool hasAtlas(const std::string& plistName) const;
    void clear();

private:
    std::unordered_map<std::string, Ref<SpriteFrame>> frames_;
    std::unordered_map<std::string, bool> atlases_;
};

}  // namespace eng
