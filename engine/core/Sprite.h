// Sprite: a node that shows a picture, either a named frame from the shared
// frame cache or a whole image file. A missing picture is logged and shown
// as a visible placeholder so the game goes on.
// Depends on core/Node and render (SpriteFrame, Texture, Renderer).
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/render/SpriteFrame.h"

namespace eng {

class Sprite : public Node {
public:
    // From an image file below the asset root.
    static Sprite* create(const std::string& imageFile);
    // From a frame loaded from an atlas.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);

    bool initWithFile(const std::string& imageFile);
    bool initWithSpriteFrameName(const std::string& frameName);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Shows another frame; the content size follows the frame.
    void setDisplayFrame(SpriteFrame* frame);
    SpriteFrame* getDisplayFrame() const { return frame_.get(); }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_.get() == frame; }
    // The picture's name: the frame name, or the image file name.
    const std::string& getPictureName() const { return pictureName_; }
    bool showsFrame() const { return fromFrame_; }

    void draw(Renderer& renderer, const Affine& transform) override;
    void describe(DumpFields& fields) const override;

protected:
    Sprite();

private:
    void showPlaceholder(const std::string& name);

    Ref<SpriteFrame> frame_;
    std::string pictureName_;
    bool fromFrame_ = false;
};

}  // namespace eng
