// Sprite atlases: named pictures packed on shelves into one PNG, with an
// XML property list that gives each frame's pixel rectangle.
// Depends on Canvas.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"

namespace art {

class Atlas {
public:
    explicit Atlas(std::string name) : name_(std::move(name)) {}

    void add(const std::string& frameName, Canvas picture);
    // Writes <dir>/<name>.png and <dir>/<name>.plist; false if either fails.
    bool write(const std::string& dir) const;

private:
    struct Frame {
        std::string name;
        Canvas picture;
        int x = 0, y = 0;
    };
    static constexpr int kPadding = 2;
    int pack(std::vector<Frame>& frames, int& height) const;

    std::string name_;
    std::vector<Frame> frames_;
};

}  // namespace art
