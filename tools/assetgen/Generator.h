// The pictures of the game, grouped the way the game loads them: one
// function per group writes its atlases or image files into the output.
// Depends on Canvas, Atlas and Kit.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Atlas.h"
#include "Canvas.h"

namespace art {

class Output {
public:
    explicit Output(std::string dir) : dir_(std::move(dir)) {}
    void image(const std::string& name, const Canvas& c);
    void atlas(const Atlas& a);
    bool ok() const { return ok_; }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
    bool ok_ = true;
};

// Level button centres in map coordinates (origin bottom-left).
std::vector<P> readMapLayout(const std::string& xmlPath);

void makeFrontAtlases(Output& out);                            // mainmenu, com, shop, help
void makeGameAtlases(Output& out);                             // game, counting, pause
void makeEffectAtlases(Output& out);                           // anim_0 .. anim_4
void makeNumberArt(Output& out, const std::string& gameFont);  // character maps and map_num
void makeFrontImages(Output& out);                             // logo, about, more, gift offer
void makeHelpPages(Output& out);                               // help_bg, help_1 .. help_6
void makeMapImages(Output& out, const std::vector<P>& levels);

// The effect frames that live in the game atlas.
void addGameEffects(Atlas& game);

// The application icon at a size (the desktop's is 256; not a game asset),
// and the web's maskable icon, full bleed.
Canvas appIcon(int size = 256);
Canvas maskableIcon(int size);
// The web page's icons and favicon into a folder (not game assets).
bool writeWebIcons(const std::string& dir);

// The phone app's launcher icon into an Android resource folder (res/):
// mipmap-<density>/ic_launcher.png (48 dp, before Android 8), the adaptive
// icon's layers ic_launcher_background.png and ic_launcher_foreground.png
// (108 dp, what matters inside the 66 dp circle) and
// mipmap-anydpi-v26/ic_launcher.xml that names them. False if one could not be written.
inline constexpr float kPhoneIconLegacyDp = 48.0f;
inline constexpr float kPhoneIconLayerDp = 108.0f;
inline constexpr float kPhoneIconSafeDiameter = 66.0f;
bool makePhoneIcons(const std::string& resDir);

// Shared by several groups.
Canvas blockPicture(int id);
Canvas propPicture(int propId, int size);

}  // namespace art
