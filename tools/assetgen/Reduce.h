// Makes the drawn PNGs small: each picture becomes a palette PNG (pngquant)
// when that keeps it looking the same, else it keeps its
// full colours at 5 bits a channel; then zopflipng packs it. The pictures as
// drawn are kept in a folder of their own, for the test that compares them.
// Depends on SDL2_image (reading and writing pictures) and the pngquant and
// zopflipng programs.
#pragma once

#include <string>

namespace art {

// What "looking the same" means here, and in the test that checks every
// shipped picture (tests/assets/ReducedPictures): colours compared
// premultiplied by alpha, each channel and alpha itself within
// kReducedTolerance of 255, on nearly all the pixels.
constexpr int kReducedTolerance = 16;

// Every PNG of `assetDir` is copied into `drawnDir` as it is, then replaced
// by its reduced form. False (with a line on stderr) if any step fails.
bool reducePictures(const std::string& assetDir, const std::string& drawnDir);

}  // namespace art
