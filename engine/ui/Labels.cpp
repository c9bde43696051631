// TrueType and character-map labels.
#include "engine/ui/Labels.h"

#include "engine/render/Fonts.h"
#include "engine/render/Renderer.h"
#include "engine/system/Log.h"

namespace eng {

TextLabel::TextLabel() { setAnchorPoint({0.5f, 0.5f}); }

TextLabel* TextLabel::create(const std::string& text, const std::string& fontName, float fontSize) {
    auto* label = new TextLabel();
    label->initWithText(text, fontName, fontSize);
    return autoreleased(label);
}

bool TextLabel::initWithText(const std::string& text, const std::string& fontName, float fontSize) {
    font_ = fontName;
    fontSize_ = fontSize;
    // Comes last, as setString() measures with the font and size set above.
    setString(text);
    return true;
}

void TextLabel::setString(const std::string& text) {
    text_ = text;
    // Drops the texture of the old text; draw() makes the new one when first needed. The size is
    // measured right away, so layout is correct before anything is drawn.
    rendered_ = Ref<Texture>();
    setContentSize(Fonts::shared().measure(font_, fontSize_, text_));
}

void TextLabel::draw(Renderer& renderer, const Affine& transform) {
    if (text_.empty()) return;
    if (!rendered_) {
        Texture* t = Fonts::shared().render(font_, fontSize_, text_);
        // rendered_ stays null, so the next draw tries again.
        if (!t) return;
        // rendered_ must hold the texture before our own reference is released, or the release
        // could destroy it.
        rendered_ = t;
        t->release();  // render() handed us its reference
    }
    renderer.drawTexture(*rendered_, Rect({0, 0}, rendered_->size()), transform, getContentSize(), getColor(),
                         getOpacity());
}

void TextLabel::describe(DumpFields& fields) const { fields.set("text", text_); }

CharMapLabel* CharMapLabel::create(const std::string& text, const std::string& imageFile, int cellWidth, int cellHeight,
                                   char firstChar) {
    auto* label = new CharMapLabel();
    // The result is not checked: with a missing image the caller still gets a label, which has its
    // text and size but draws nothing.
    label->initWithText(text, imageFile, cellWidth, cellHeight, firstChar);
    return autoreleased(label);
}

bool CharMapLabel::initWithText(const std::string& text, const std::string& imageFile, int cellWidth, int cellHeight,
                                char firstChar) {
    image_ = imageFile;
    cellWidth_ = cellWidth;
    cellHeight_ = cellHeight;
    first_ = firstChar;
    texture_ = TextureCache::shared().get(imageFile);
    if (!texture_) logWarning("CharMapLabel: missing image \"%s\"", imageFile.c_str());
    setString(text);
    return texture_ != nullptr;
}

void CharMapLabel::setString(const std::string& text) {
    text_ = text;
    float width = 0;
    // With cells 20 wide and ':' set to 10, "1:23" measures 20 + 10 + 20 + 20 = 70.
    for (char c : text_) width += advanceOf(c);
    setContentSize({width, static_cast<float>(cellHeight_)});
}

void CharMapLabel::setAdvance(char c, int advance) {
    // Only one character can have its own advance; a second call replaces the first.
    narrow_ = c;
    narrowAdvance_ = advance;
    // Sets the same text again to recompute the width with the new advance.
    setString(text_);
}

float CharMapLabel::advanceOf(char c) const {
    // A narrow_ of '\0' means that no character is special.
    return static_cast<float>(c == narrow_ && narrow_ != '\0' ? narrowAdvance_ : cellWidth_);
}

void CharMapLabel::draw(Renderer& renderer, const Affine& transform) {
    // Also keeps the divisions below from dividing by zero.
    if (!texture_ || cellWidth_ <= 0 || cellHeight_ <= 0) return;
    // Whole cells only: an image 130 wide with cells of 16 has 8 columns, and the last 2 pixels
    // are unused.
    const int columns = texture_->width() / cellWidth_;
    const int rows = texture_->height() / cellHeight_;
    if (columns <= 0 || rows <= 0) return;
    const Size cell{static_cast<float>(cellWidth_), static_cast<float>(cellHeight_)};
    float x = 0;
    for (char c : text_) {
        // The casts keep bytes above 127 positive where char is signed. With first_ '0' (48), 'A'
        // (65) has index 17; in a map of 10 columns that is column 7 of row 1.
        const int index = static_cast<unsigned char>(c) - static_cast<unsigned char>(first_);
        const float step = advanceOf(c);
        if (index < 0 || index >= columns * rows) {
            // A character outside the map leaves a gap of its advance, so the drawn text keeps the
            // width setString() measured.
            x += step;
            continue;
        }
        const Rect src(static_cast<float>((index % columns) * cellWidth_),
                       static_cast<float>((index / columns) * cellHeight_), cell.width, cell.height);
        const Affine at = transform * Affine::translation(x, 0);
        // A character with its own advance is still drawn a full cell wide; only the start of the
        // next one moves.
        renderer.drawTexture(*texture_, src, at, cell, getColor(), getOpacity());
        x += step;
    }
}

void CharMapLabel::describe(DumpFields& fields) const {
    fields.set("text", text_);
    fields.set("image", image_);
}

}  // namespace eng
