// Fonts: TrueType text measured and rendered to textures. A font name such
// as "Arial" maps to the file fonts/<name>.ttf, .ttc or .otf below the
// asset root (a .ttc opens its first face); with no such file the first font
// file in fonts/ by name is used, logged once. Fonts are cached per file and size.
// Depends on core and render/Texture; SDL_ttf inside Fonts.cpp (desktop),
// stb_truetype inside StbFonts.cpp (phone, which has no fallback font).
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/Texture.h"

namespace eng {

class Fonts {
public:
    static Fonts& shared();

    // Size of one line of UTF-8 text in design units ({0, line height} for "",
    // {0, size} when no font can be opened).
    Size measure(const std::string& fontName, float size, const std::string& text);
    // One line of white text on transparent pixels, to be tinted by the
    // renderer; an empty string gives a 1 x line-height transparent texture.
    // The caller owns the returned reference. Null if no font can be opened.
    Texture* render(const std::string& fontName, float size, const std::string& text);

    // The characters of UTF-8 `text` that the font has no glyph for (all of
    // them when no font can be opened), each once, in order.
    std::u32string missingGlyphs(const std::string& fontName, const std::string& text);

    // Closes every open font (tests, shutdown).
    void closeAll();

    ~Fonts();

private:
    Fonts() = default;
    struct Impl;
    Impl* impl();
    Impl* impl_ = nullptr;
};

}  // namespace eng
