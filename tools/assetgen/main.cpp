// assetgen: draws every picture, atlas and character map of the game into
// the asset directory. Reproducible: fixed seeds, no clock.
// Usage: assetgen <asset dir> <map_data.xml> <bold font> <regular font> <game font>
//        assetgen --icon <file.png>   (the desktop icon)
//        assetgen --phone-icons <res dir>   (the phone's launcher icon)
//        assetgen --web-icons <dir>   (the web page's icons and favicon)
//        assetgen --reduce <asset dir> <drawn dir>   (the pictures made small, Reduce.h)
#include <cstdio>
#include <filesystem>
#include <string>

#include "Generator.h"
#include "Kit.h"
#include "Reduce.h"

namespace art {

void Output::image(const std::string& name, const Canvas& c) {
    if (!c.savePng(dir_ + "/" + name)) {
        ok_ = false;
    }
}

void Output::atlas(const Atlas& a) {
    if (!a.write(dir_)) {
        ok_ = false;
    }
}

bool writeWebIcons(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    bool ok = appIcon(192).savePng(dir + "/icon-192.png");
    ok = appIcon(512).savePng(dir + "/icon-512.png") && ok;
    ok = maskableIcon(512).savePng(dir + "/icon-maskable-512.png") && ok;
    return appIcon(32).savePng(dir + "/favicon-32.png") && ok;
}

}  // namespace art

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--icon") {
        return art::appIcon().savePng(argv[2]) ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "--phone-icons") {
        return art::makePhoneIcons(argv[2]) ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "--web-icons") {
        return art::writeWebIcons(argv[2]) ? 0 : 1;
    }
    if (argc == 4 && std::string(argv[1]) == "--reduce") {
        return art::reducePictures(argv[2], argv[3]) ? 0 : 1;
    }
    if (argc != 6) {
        std::fprintf(stderr,
                     "usage: assetgen <asset dir> <map_data.xml> <bold font> <regular font> <game font>\n"
                     "       assetgen --icon <file.png>\n"
                     "       assetgen --phone-icons <res dir>\n"
                     "       assetgen --web-icons <dir>\n"
                     "       assetgen --reduce <asset dir> <drawn dir>\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    art::setFontFiles(argv[3], argv[4]);
    std::vector<art::P> levels = art::readMapLayout(argv[2]);
    if (levels.empty()) {
        return 1;
    }
    art::Output out(argv[1]);
    art::makeFrontAtlases(out);
    art::makeFrontImages(out);
    art::makeNumberArt(out, argv[5]);
    art::makeGameAtlases(out);
    art::makeEffectAtlases(out);
    art::makeHelpPages(out);
    art::makeMapImages(out, levels);
    art::closeFonts();
    return out.ok() ? 0 : 1;
}
