// Sprite: frames, image files and the missing-picture placeholder.
#include "engine/core/Sprite.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/system/Log.h"

namespace eng {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Sprite* Sprite::create(const std::string& imageFile) {
    Sprite* s = new Sprite();
    // The result is ignored on purpose: after a failed load the sprite shows the placeholder, so
    // the caller gets a sprite either way.
    s->initWithFile(imageFile);
    return autoreleased(s);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    Sprite* s = new Sprite();
    s->initWithSpriteFrameName(frameName);
    return autoreleased(s);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = new Sprite();
    s->initWithSpriteFrame(frame);
    return autoreleased(s);
}

// Keeps the name that was asked for, so dumps show which picture is missing. It leaves fromFrame_
// alone; callers set that first.
void Sprite::showPlaceholder(const std::string& name) {
    Texture* tex = TextureCache::shared().placeholder();
    pictureName_ = name;
    frame_ = Ref<SpriteFrame>(autoreleased(new SpriteFrame(name, tex, Rect({0, 0}, tex->size()))));
    setContentSize(tex->size());
}

bool Sprite::initWithFile(const std::string& imageFile) {
    fromFrame_ = false;
    Texture* tex = TextureCache::shared().get(imageFile);
    if (!tex) {
        logWarning("Sprite: missing image \"%s\", showing a placeholder", imageFile.c_str());
        showPlaceholder(imageFile);
        return false;
    }
    // The whole image is wrapped in a frame of its full size, so draw handles files and atlas
    // frames alike. The pool drops the creating reference later, while frame_ holds its own.
    frame_ = Ref<SpriteFrame>(autoreleased(new SpriteFrame(imageFile, tex, Rect({0, 0}, tex->size()))));
    pictureName_ = imageFile;
    setContentSize(tex->size());
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    fromFrame_ = true;
    SpriteFrame* f = SpriteFrameCache::shared().frame(frameName);
    if (!f) {
        logWarning("Sprite: missing frame \"%s\", showing a placeholder", frameName.c_str());
        showPlaceholder(frameName);
        return false;
    }
    return initWithSpriteFrame(f);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    fromFrame_ = true;
    if (!frame) {
        // With no name to report, describe adds no field for this sprite.
        showPlaceholder("");
        return false;
    }
    setDisplayFrame(frame);
    return true;
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    // Null leaves the current picture, name and size as they are.
    if (!frame) return;
    frame_ = frame;
    pictureName_ = frame->name();
    fromFrame_ = true;
    setContentSize(frame->size());
}

void Sprite::draw(Renderer& renderer, const Affine& transform) {
    if (!frame_ || !frame_->texture()) return;
    // Passes the content size, not the frame's size, so a size set after the frame is the one used
    // for drawing.
    renderer.drawTexture(*frame_->texture(), frame_->pixelRect(), transform, getContentSize(), getColor(),
                         getOpacity());
}

void Sprite::describe(DumpFields& fields) const {
    if (pictureName_.empty()) return;
    // The key tells the source: "frame" for an atlas frame, "image" for a file.
    fields.set(fromFrame_ ? "frame" : "image", pictureName_);
}

}  // namespace eng
