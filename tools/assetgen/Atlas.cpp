/*
 * Gathers named pictures and lays them out only when the atlas is written. write() has pack()
 * choose the sheet size and each frame's position, draws the frames there, saves the PNG and then
 * lists the same rectangles in the plist. It works on a copy of the frames, so the collected ones
 * keep their order and the atlas can be written again.
 */
#include "Atlas.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace art {

void Atlas::add(const std::string& frameName, Canvas picture) { frames_.push_back({frameName, std::move(picture)}); }

int Atlas::pack(std::vector<Frame>& frames, int& height) const {
    int widest = 0;
    long area = 0;
    for (const Frame& f : frames) {
        widest = std::max(widest, f.picture.width());
        area += static_cast<long>(f.picture.width() + kPadding) * (f.picture.height() + kPadding);
    }
    int sheetWidth = 256;
    // The width doubles until the widest picture fits between its margins and a square sheet would
    // hold the padded area: a widest picture of 300 needs 304, so 256 becomes 512. The height is
    // not limited, so wasted shelf space only makes the sheet taller.
    while (sheetWidth < widest + 2 * kPadding || static_cast<long>(sheetWidth) * sheetWidth < area) {
        sheetWidth *= 2;
    }
    // Tallest first keeps the shelves tight.
    std::stable_sort(frames.begin(), frames.end(),
                     [](const Frame& a, const Frame& b) { return a.picture.height() > b.picture.height(); });
    int x = kPadding, y = kPadding, shelf = 0;
    for (Frame& f : frames) {
        // A picture that would cross the right margin opens a new shelf below the tallest picture
        // of the current one.
        if (x + f.picture.width() + kPadding > sheetWidth) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        f.x = x;
        f.y = y;
        x += f.picture.width() + kPadding;
        shelf = std::max(shelf, f.picture.height());
    }
    height = y + shelf + kPadding;
    return sheetWidth;
}

bool Atlas::write(const std::string& dir) const {
    std::vector<Frame> frames = frames_;
    int height = 0;
    int width = pack(frames, height);
    Canvas sheet(width, height);
    for (const Frame& f : frames) {
        sheet.draw(f.picture, f.x, f.y);
    }
    if (!sheet.savePng(dir + "/" + name_ + ".png")) {
        return false;
    }
    // Sorting by name makes the listing independent of the packing order.
    std::sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) { return a.name < b.name; });
    std::ofstream out(dir + "/" + name_ + ".plist");
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!DOCTYPE plist SYSTEM \"PropertyList-1.0.dtd\">\n"
        << "<plist version=\"1.0\">\n<dict>\n"
        << "  <key>image</key>\n  <string>" << name_ << ".png</string>\n"
        << "  <key>frames</key>\n  <dict>\n";
    // One line a frame: the atlases are a fair part of a small game.
    for (const Frame& f : frames) {
        out << "<key>" << f.name << "</key><dict>"
            << "<key>x</key><integer>" << f.x << "</integer>"
            << "<key>y</key><integer>" << f.y << "</integer>"
            << "<key>w</key><integer>" << f.picture.width() << "</integer>"
            << "<key>h</key><integer>" << f.picture.height() << "</integer></dict>\n";
    }
    out << "  </dict>\n</dict>\n</plist>\n";
    // A stream that failed to open stays failed through the writes, so this one check covers
    // opening too.
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s.plist\n", name_.c_str());
        return false;
    }
    return true;
}

}  // namespace art
