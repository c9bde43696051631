// Fonts on the phone: TrueType files read through AssetFiles (the app's
// packaged assets) and drawn with stb_truetype, one face per file (a .ttc
// opens its first face). The desktop's Fonts.cpp does the same with SDL_ttf.
// Depends on AssetFiles, Texture, the log and stb_truetype.h (compiled in here, kept static).
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "engine/data/AssetFiles.h"
#include "engine/render/Fonts.h"
#include "engine/system/Log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace eng {
namespace {

// The order decides which file wins when a font exists with several extensions.
const char* const kFontExtensions[] = {".ttf", ".ttc", ".otf"};

// Decodes one UTF-8 sequence at text[i], moving i past it; U+FFFD when broken.
int nextCodepoint(const std::string& text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i++);
    // The lead byte tells how many continuation bytes follow. A stray continuation byte, 0x80 to
    // 0xBF, gets 0 here and is reported as broken on the next line.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (lead >= 0x80 && extra == 0) return 0xFFFD;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes. For C3
    // A9 that gives 3, then (3 << 6) | 0x29 = 0xE9.
    int cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The offending byte is not consumed, so it starts the next sequence: C3 followed by "A"
        // gives U+FFFD and then "A". The lead was consumed, so callers' loops still move on.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

// `info` points into the buffer of `data`, so the bytes must stay alive and unchanged for as long
// as the face is used.
struct Face {
    std::vector<char> data;
    stbtt_fontinfo info{};

    // `size` is the height of the em square, not of the line: 1000 units per em at size 20 gives a
    // scale of 0.02.
    float scaleFor(float size) const { return stbtt_ScaleForMappingEmToPixels(&info, size); }

    // Descent is normally negative, so subtracting it adds the part below the baseline: (800 +
    // 200) * 0.02 = 20. The line gap is left out, and the minimum of 1 keeps a rendered texture
    // from having no rows.
    int lineHeight(float scale) const {
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        return std::max(1, static_cast<int>(std::lround((ascent - descent) * scale)));
    }

    int baseline(float scale) const {
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        return static_cast<int>(std::lround(ascent * scale));
    }

    // Pen positions of every glyph and the line's width, in pixels.
    float layout(const std::string& text, float scale, std::vector<std::pair<int, float>>* glyphs) const {
        // The pen stays fractional along the whole line, so rounding errors do not add up; callers
        // round the final width.
        float x = 0;
        int previous = 0;
        for (std::size_t i = 0; i < text.size();) {
            const int glyph = stbtt_FindGlyphIndex(&info, nextCodepoint(text, i));
            // Kerning is added before the position is recorded, so it moves this glyph and not the
            // one after it. Glyph 0, the missing glyph, counts as no predecessor.
            if (previous) x += scale * static_cast<float>(stbtt_GetGlyphKernAdvance(&info, previous, glyph));
            if (glyphs) glyphs->emplace_back(glyph, x);
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
            x += scale * static_cast<float>(advance);
            previous = glyph;
        }
        return x;
    }
};

}  // namespace

struct Fonts::Impl {
    // (asset root, font name) -> face; null when the font cannot be read.
    std::map<std::pair<std::string, std::string>, std::unique_ptr<Face>> faces;

    // The asset root is part of the key, so a changed root opens its own fonts. A failure is
    // stored as null too, which keeps a missing font from being searched and logged on each call.
    // The pointer holds until closeAll().
    const Face* face(const std::string& fontName) {
        const auto key = std::make_pair(AssetFiles::root(), fontName);
        auto it = faces.find(key);
        if (it == faces.end()) it = faces.emplace(key, open(fontName)).first;
        return it->second.get();
    }

    static std::unique_ptr<Face> open(const std::string& fontName) {
        for (const char* ext : kFontExtensions) {
            const std::string name = "fonts/" + fontName + ext;
            if (!AssetFiles::exists(name)) continue;
            auto face = std::make_unique<Face>();
            auto data = AssetFiles::read(name);
            if (!data) return nullptr;
            // The bytes move into the face before stb sees them, so the pointers it keeps refer to
            // the buffer that lives on.
            face->data = std::move(*data);
            const auto* bytes = reinterpret_cast<const unsigned char*>(face->data.data());
            const int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
            if (offset < 0 || !stbtt_InitFont(&face->info, bytes, offset)) {
                logWarning("Fonts: cannot open \"%s\"", name.c_str());
                return nullptr;
            }
            return face;
        }
        logWarning("Fonts: no font \"%s\" in \"fonts\"", fontName.c_str());
        return nullptr;
    }
};

Fonts& Fonts::shared() {
    static Fonts fonts;
    return fonts;
}

Fonts::Impl* Fonts::impl() {
    if (!impl_) impl_ = new Impl();
    return impl_;
}

// Without a font the width is 0 but the height is still `size`. The width is rounded up as in
// render(), which differs only in making the texture at least 1 pixel wide.
Size Fonts::measure(const std::string& fontName, float size, const std::string& text) {
    const Face* f = impl()->face(fontName);
    if (!f) return {0, size};
    const float scale = f->scaleFor(size);
    return {std::ceil(f->layout(text, scale, nullptr)), static_cast<float>(f->lineHeight(scale))};
}

// The caller owns the returned reference; null means the font could not be opened.
Texture* Fonts::render(const std::string& fontName, float size, const std::string& text) {
    const Face* f = impl()->face(fontName);
    if (!f) return nullptr;
    const float scale = f->scaleFor(size);
    const int h = f->lineHeight(scale);
    std::vector<std::pair<int, float>> glyphs;
    const int w = std::max(1, static_cast<int>(std::ceil(f->layout(text, scale, &glyphs))));
    // White everywhere, so filtering at glyph edges never darkens the tint.
    std::vector<uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 0;
    const int baseline = f->baseline(scale);
    for (const auto& [glyph, penX] : glyphs) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The pen splits into a whole pixel and a fraction that is drawn into the glyph itself. At
        // 10.25 the shift is 0.25 and the glyph is placed from column 10. The box and the bitmap
        // must get the same shift, or their sizes could disagree.
        const float shift = penX - std::floor(penX);
        stbtt_GetGlyphBitmapBoxSubpixel(&f->info, glyph, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0;
        const int gh = y1 - y0;
        // Spaces have an empty box; their advance is already in the next pen position.
        if (gw <= 0 || gh <= 0) continue;
        std::vector<unsigned char> coverage(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh));
        stbtt_MakeGlyphBitmapSubpixel(&f->info, coverage.data(), gw, gh, gw, scale, scale, shift, 0, glyph);
        const int left = static_cast<int>(std::floor(penX)) + x0;
        // y0 counts down from the baseline and is negative above it: baseline 16 and y0 -14 give
        // row 2.
        const int top = baseline + y0;
        // Glyphs may reach past their advance or the line's height, so both loops clip to the
        // texture. With `left` at -2 the columns start at x = 2; unclipped, the write would leave
        // the buffer.
        for (int y = std::max(0, -top); y < gh && top + y < h; ++y) {
            for (int x = std::max(0, -left); x < gw && left + x < w; ++x) {
                uint8_t* p = rgba.data() + (static_cast<std::size_t>(top + y) * static_cast<std::size_t>(w) +
                                            static_cast<std::size_t>(left + x)) *
                                               4;
                // The larger coverage wins where glyph boxes overlap, so a neighbour's empty
                // corner does not erase ink already drawn.
                p[3] = std::max(p[3], coverage[static_cast<std::size_t>(y * gw + x)]);
            }
        }
    }
    return new Texture(text, w, h, std::move(rgba));
}

// Each missing code point is listed once, in order of first appearance. With no font the whole
// text counts as missing, and a broken sequence is looked up as U+FFFD.
std::u32string Fonts::missingGlyphs(const std::string& fontName, const std::string& text) {
    const Face* f = impl()->face(fontName);
    std::u32string missing;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = static_cast<char32_t>(nextCodepoint(text, i));
        const bool has = f && stbtt_FindGlyphIndex(&f->info, static_cast<int>(cp)) != 0;
        if (!has && missing.find(cp) == std::u32string::npos) missing.push_back(cp);
    }
    return missing;
}

// This frees the faces but keeps the Impl, so the next use opens fonts again; textures already
// rendered have their own pixels.
void Fonts::closeAll() {
    if (impl_) impl_->faces.clear();
}

Fonts::~Fonts() { delete impl_; }

}  // namespace eng
