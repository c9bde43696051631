// Fonts: SDL_ttf fonts found below the asset root, cached per file and size.
// Depends on AssetFiles, Texture, the log and SDL_ttf.
#include "engine/render/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/data/AssetFiles.h"
#include "engine/data/WholeFile.h"
#include "engine/system/Log.h"

namespace eng {
namespace {

// Turns a font name and a size into an open SDL_ttf font, then measures text with it, renders text
// to a texture or lists the characters it lacks. Those three calls go through impl(), which starts
// SDL_ttf on first need, and then Impl::font, which finds the file for the name and the open font
// for file and point size. Both steps keep failures as well as successes, so a bad font is logged
// once and not tried again until closeAll empties the two maps.
const char* const kFontExtensions[] = {".ttf", ".ttc", ".otf"};

bool isFontFile(const std::filesystem::path& path) {
    const std::string ext = path.extension().string();
    // The extension keeps its dot and its case, so "a.ttf" matches and "A.TTF" does not.
    return std::find(std::begin(kFontExtensions), std::end(kFontExtensions), ext) != std::end(kFontExtensions);
}

// The first font file of <root>/fonts by name, so the choice is stable.
std::string firstFontFile() {
    // With an error code, a fonts directory that cannot be opened gives an empty iteration instead
    // of an exception, and so an empty result.
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(AssetFiles::fullPath("fonts"), ec)) {
        if (isFontFile(entry.path())) names.push_back(entry.path().filename().string());
    }
    if (names.empty()) return {};
    std::sort(names.begin(), names.end());
    return "fonts/" + names.front();
}

// Code points of UTF-8 text; a broken sequence gives U+FFFD.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // Counts the continuation bytes from the high bits of the lead: 0xC3 >> 5 is 6, so one
        // follows. A stray continuation byte or a lead of 0xF8 and up gives -1.
        const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
        // Keeps the payload bits of the lead. For C3 A9 that is 3, and the loop makes it (3 << 6)
        // | 0x29 = 0xE9.
        char32_t c = extra == 0 ? lead : extra == 1 ? lead & 0x1f : extra == 2 ? lead & 0x0f : lead & 0x07;
        // The last continuation byte must lie inside the text, so a sequence cut off at the end is
        // refused before the loop reads it.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size() + (extra == 0 ? 1 : 0);
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            ok = (next >> 6) == 2;
            c = (c << 6) | (next & 0x3f);
        }
        out.push_back(ok ? c : U'\uFFFD');
        // After a broken sequence only one byte is skipped: C3 41 gives U+FFFD and then "A".
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

// Halves round away from zero, so 23.5 and 24 share one open font; 0.4 becomes 1, the smallest
// size asked for.
int pointSize(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

}  // namespace

struct Fonts::Impl {
    bool started = false;
    bool ownsInit = false;  // TTF_Quit only if this started SDL_ttf
    bool failed = false;    // SDL_ttf could not start; logged once
    // (asset root, font name) -> font file below that root; "" when there is none.
    std::map<std::pair<std::string, std::string>, std::string> files;
    // (full path, point size) -> open font; null when it failed to open.
    std::map<std::pair<std::string, int>, TTF_Font*> open;

    std::string fileFor(const std::string& fontName) {
        const auto key = std::make_pair(AssetFiles::root(), fontName);
        auto it = files.find(key);
        if (it != files.end()) return it->second;
        std::string file = exactFile(fontName);
        if (file.empty()) {
            file = firstFontFile();
            if (file.empty()) {
                logWarning("Fonts: no font file in \"%s\"", AssetFiles::fullPath("fonts").c_str());
            } else {
                logWarning("Fonts: no font \"%s\", using \"%s\"", fontName.c_str(), file.c_str());
            }
        }
        // An empty result is kept too, so the warning comes once for each root and name.
        files[key] = file;
        return file;
    }

    static std::string exactFile(const std::string& fontName) {
        if (fontName.empty()) return {};
        // The order of the list decides: with both a .ttf and an .otf of that name, the .ttf is
        // used.
        for (const char* ext : kFontExtensions) {
            const std::string name = "fonts/" + fontName + ext;
            if (AssetFiles::exists(name)) return name;
        }
        return {};
    }

    TTF_Font* font(const std::string& fontName, float size) {
        const std::string file = fileFor(fontName);
        if (file.empty()) return nullptr;
        const std::string path = AssetFiles::fullPath(file);
        const auto key = std::make_pair(path, pointSize(size));
        auto it = open.find(key);
        if (it != open.end()) return it->second;
        // Only a regular file: a named pipe would hold the game up at open.
        std::string why;
        FILE* stream = openRegularFileStream(path, &why);
        // SDL_TRUE hands the stream to the SDL_RWops, which closes it; only when none was made is
        // it still ours to close.
        SDL_RWops* rw = stream ? SDL_RWFromFP(stream, SDL_TRUE) : nullptr;
        if (stream && !rw) std::fclose(stream);
        // The 1 makes SDL_ttf free rw, on failure too, so it must not be closed here.
        TTF_Font* f = rw ? TTF_OpenFontIndexRW(rw, 1, key.second, 0) : nullptr;
        if (!f) logWarning("Fonts: cannot open \"%s\": %s", path.c_str(), rw ? TTF_GetError() : why.c_str());
        open[key] = f;
        return f;
    }

    void closeAll() {
        for (auto& [key, f] : open) {
            if (f) TTF_CloseFont(f);
        }
        open.clear();
        // Names are forgotten as well, so the next use searches the files again.
        files.clear();
    }
};

Fonts& Fonts::shared() {
    static Fonts fonts;
    return fonts;
}

Fonts::Impl* Fonts::impl() {
    if (!impl_) impl_ = new Impl();
    if (impl_->failed) return nullptr;
    if (!impl_->started) {
        if (TTF_WasInit() == 0) {
            if (TTF_Init() != 0) {
                logWarning("Fonts: SDL_ttf could not start: %s", TTF_GetError());
                impl_->failed = true;
                return nullptr;
            }
            impl_->ownsInit = true;
        }
        impl_->started = true;
    }
    return impl_;
}

Size Fonts::measure(const std::string& fontName, float size, const std::string& text) {
    Impl* fonts = impl();
    TTF_Font* f = fonts ? fonts->font(fontName, size) : nullptr;
    if (!f) return {0, size};
    int w = 0;
    // Stays the result for empty text, which skips the measuring call and keeps width 0.
    int h = TTF_FontHeight(f);
    if (!text.empty() && TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) {
        logWarning("Fonts: cannot measure \"%s\": %s", text.c_str(), TTF_GetError());
        return {0, static_cast<float>(TTF_FontHeight(f))};
    }
    return {static_cast<float>(w), static_cast<float>(h)};
}

Texture* Fonts::render(const std::string& fontName, float size, const std::string& text) {
    Impl* fonts = impl();
    TTF_Font* f = fonts ? fonts->font(fontName, size) : nullptr;
    if (!f) return nullptr;
    if (text.empty()) {
        // One pixel wide at four bytes a pixel: a height of 30 takes 120 zero bytes.
        const int h = std::max(1, TTF_FontHeight(f));
        return new Texture("", 1, h, std::vector<uint8_t>(static_cast<std::size_t>(h) * 4, 0));
    }
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) {
        logWarning("Fonts: cannot render \"%s\": %s", text.c_str(), TTF_GetError());
        return nullptr;
    }
    Texture* texture = Texture::fromSurface(text, surface);
    SDL_FreeSurface(surface);
    return texture;
}

std::u32string Fonts::missingGlyphs(const std::string& fontName, const std::string& text) {
    Impl* fonts = impl();
    // Which glyphs a font has does not depend on its size, so one fixed size serves.
    TTF_Font* f = fonts ? fonts->font(fontName, 24) : nullptr;
    std::u32string missing;
    for (char32_t c : decodeUtf8(text)) {
        const bool has = f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(c));
        if (!has && missing.find(c) == std::u32string::npos) missing.push_back(c);
    }
    return missing;
}

void Fonts::closeAll() {
    if (impl_) impl_->closeAll();
}

Fonts::~Fonts() {
    if (!impl_) return;
    // Fonts are closed before TTF_Quit, as SDL_ttf must still be running to free them.
    impl_->closeAll();
    if (impl_->ownsInit) TTF_Quit();
    delete impl_;
}

}  // namespace eng
