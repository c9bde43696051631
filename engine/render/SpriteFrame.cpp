// Sprite frames and the shared frame cache filled from plist atlases.
// Depends on PropertyList, TextureCache and the log.
#include "engine/render/SpriteFrame.h"

#include "engine/data/PropertyList.h"
#include "engine/system/Log.h"

namespace eng {
namespace {

// The image name is relative to the folder of the atlas.
std::string imagePath(const std::string& plistName, const std::string& image) {
    // With "ui/menu.plist" and "menu.png" the slash is at 2, so the first 3 characters are kept
    // and the result is "ui/menu.png".
    const auto slash = plistName.rfind('/');
    if (slash == std::string::npos || image.empty() || image.front() == '/') return image;
    return plistName.substr(0, slash + 1) + image;
}

// `out` is already written when the size test fails, so its value counts only after a true result.
// A zero or negative width or height is refused.
bool readFrameRect(const PlistValue& entry, Rect& out) {
    const PlistValue* x = entry.find("x");
    const PlistValue* y = entry.find("y");
    const PlistValue* w = entry.find("w");
    const PlistValue* h = entry.find("h");
    if (!x || !y || !w || !h) return false;
    out = Rect(static_cast<float>(x->asInteger()), static_cast<float>(y->asInteger()),
               static_cast<float>(w->asInteger()), static_cast<float>(h->asInteger()));
    return out.size.width > 0 && out.size.height > 0;
}

// The far edges may touch the texture's border: at width 64, x 48 with w 16 ends at 64 and passes,
// while w 17 ends at 65 and fails.
bool insideTexture(const Rect& r, const Texture& t) {
    return r.minX() >= 0 && r.minY() >= 0 && r.maxX() <= static_cast<float>(t.width()) &&
           r.maxY() <= static_cast<float>(t.height());
}

}  // namespace

SpriteFrame::SpriteFrame(std::string name, Texture* texture, Rect pixelRect)
    : name_(std::move(name)), texture_(texture), rect_(pixelRect) {}

SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache cache;
    return cache;
}

// The atlas is marked as loaded only at the end, so one that failed is tried again on the next
// call. Frames with bad rectangles are skipped one by one and do not make the atlas fail.
bool SpriteFrameCache::addAtlas(const std::string& plistName) {
    if (hasAtlas(plistName)) return true;
    auto atlas = loadPropertyList(plistName);
    if (!atlas || !atlas->isDict()) {
        logWarning("SpriteFrameCache: cannot load atlas \"%s\"", plistName.c_str());
        return false;
    }
    const PlistValue* image = atlas->find("image");
    const PlistValue* frames = atlas->find("frames");
    if (!image || !frames || !frames->isDict()) {
        logWarning("SpriteFrameCache: atlas \"%s\" lacks \"image\" or \"frames\"", plistName.c_str());
        return false;
    }
    const std::string imageName = imagePath(plistName, image->asString());
    Texture* texture = TextureCache::shared().get(imageName);
    if (!texture) {
        logWarning("SpriteFrameCache: atlas \"%s\" has no image \"%s\"", plistName.c_str(), imageName.c_str());
        return false;
    }
    for (const auto& [name, entry] : frames->entries()) {
        Rect rect;
        if (!readFrameRect(entry, rect) || !insideTexture(rect, *texture)) {
            logWarning("SpriteFrameCache: frame \"%s\" of \"%s\" has no valid rectangle", name.c_str(),
                       plistName.c_str());
            continue;
        }
        if (frames_.count(name)) {
            logWarning("SpriteFrameCache: frame \"%s\" of \"%s\" replaces an earlier one", name.c_str(),
                       plistName.c_str());
        }
        // A new frame starts with one reference and the map's Ref adds its own. Releasing the
        // first leaves the map as owner; without that the frame would never be freed.
        auto* frame = new SpriteFrame(name, texture, rect);
        frames_[name] = frame;
        frame->release();  // the cache's Ref holds it now
    }
    atlases_[plistName] = true;
    return true;
}

// The pointer is borrowed: a replacement by a later atlas or clear() can free the frame unless the
// caller holds its own reference.
SpriteFrame* SpriteFrameCache::frame(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

bool SpriteFrameCache::hasAtlas(const std::string& plistName) const { return atlases_.count(plistName) != 0; }

// Both maps are emptied together. If the atlas names stayed, addAtlas would return early and the
// frames would not come back.
void SpriteFrameCache::clear() {
    frames_.clear();
    atlases_.clear();
}

}  // namespace eng
