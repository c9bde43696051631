// Labels: a TrueType label (text, font name, size; one line, white text
// tinted by the node colour) and a character-map label (text drawn from an
// image of equal cells, in character order from a first character).
// Depends on core/Node and render (Fonts, Texture, Renderer).
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/render/Texture.h"

namespace eng {

class TextLabel : public Node {
public:
    static TextLabel* create(const std::string& text, const std::string& fontName, float fontSize);
    bool initWithText(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFontName() const { return font_; }
    float getFontSize() const { return fontSize_; }

    void draw(Renderer& renderer, const Affine& transform) override;
    void describe(DumpFields& fields) const override;

protected:
    TextLabel();

private:
    std::string text_;
    std::string font_;
    float fontSize_ = 12.0f;
    Ref<Texture> rendered_;  // made on the first draw after a change
};

class CharMapLabel : public Node {
public:
    // Cells of cellWidth x cellHeight from the image's top-left, row by row;
    // character c is cell (c - firstChar). Characters without a cell leave a gap.
    static CharMapLabel* create(const std::string& text, const std::string& imageFile, int cellWidth, int cellHeight,
                                char firstChar);
    bool initWithText(const std::string& text, const std::string& imageFile, int cellWidth, int cellHeight,
                      char firstChar);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getImageName() const { return image_; }
    // `c` is drawn in its whole cell but the next character follows after
    // `advance` units: for a glyph whose ink fills only the left of its cell.
    void setAdvance(char c, int advance);

    void draw(Renderer& renderer, const Affine& transform) override;
    void describe(DumpFields& fields) const override;

protected:
    CharMapLabel() = default;

private:
    std::string text_;
    std::string image_;
    Ref<Texture> texture_;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    char first_ = '0';
    char narrow_ = '\0';
    int narrowAdvance_ = 0;

    float advanceOf(char c) const;
};

}  // namespace eng
