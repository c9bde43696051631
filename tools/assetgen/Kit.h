// The house style of the generated art: palette, fonts, bevelled shapes,
// buttons, boards, ribbons and the icons that several pictures share.
// Depends on Canvas.
#pragma once

#include <string>

#include "Canvas.h"

namespace art {

namespace pal {
const Color white = hex(0xffffff);
const Color ink = hex(0x3a2a1e);
const Color cream = hex(0xfff6e0);
const Color frame = hex(0xe58b2f);
const Color frameDark = hex(0x8a4714);
const Color sky = hex(0x74c8ff);
const Color skyDeep = hex(0x3d8be0);
const Color green = hex(0x4fc23a);
const Color orange = hex(0xff9b21);
const Color red = hex(0xec4436);
const Color yellow = hex(0xffd12e);
const Color blue = hex(0x3b8df0);
const Color purple = hex(0x9c5ae6);
const Color pink = hex(0xff6aa8);
const Color gray = hex(0x9aa3ad);
const Color gold = hex(0xffc21a);
}  // namespace pal

// Font files; set once from the command line.
void setFontFiles(const std::string& bold, const std::string& regular);
TextStyle bold(int size, int outline = 0);
TextStyle regular(int size);

// A shape with a dark rim, a vertical gradient face and a glossy top.
void bevel(Canvas& c, const Shape& s, Color base, float rim = 3.0f, float gloss = 0.5f);
// Soft drop shadow under a shape.
void dropShadow(Canvas& c, const Shape& s, float offset = 4.0f, float blur = 5.0f, float alpha = 0.35f);
// White words with a dark outline, centred.
void label(Canvas& c, const std::string& text, P centre, int size, int maxWidth, Color outline,
           Color fill = pal::white);

// A pill button with words (the pressed look is made by the game).
Canvas button(int w, int h, const std::string& words, Color base);
// A round button with an icon drawn by the caller inside (cx, cy, r).
Canvas roundButton(int size, Color base);
// A rounded board: shadow, frame, cream inner panel.
void board(Canvas& c, float x, float y, float w, float h, Color frameColor = pal::frame, Color inner = pal::cream);
// A ribbon banner with words across (x, y, w, h).
void ribbon(Canvas& c, float x, float y, float w, float h, const std::string& words, Color base);

// Icons, each fitted into the circle (centre, r).
void iconLightning(Canvas& c, P centre, float r);
void iconHourglass(Canvas& c, P centre, float r);
void iconBomb(Canvas& c, P centre, float r);
void iconBoardMove(Canvas& c, P centre, float r);
void iconStar(Canvas& c, P centre, float r, Color base = pal::yellow);
void iconGem(Canvas& c, P centre, float r);
void iconCoin(Canvas& c, P centre, float r);
void iconGear(Canvas& c, P centre, float r, Color base);
void iconClock(Canvas& c, P centre, float r);
void iconCross(Canvas& c, P centre, float r, Color color);
void iconArrowLeft(Canvas& c, P centre, float r, Color color);
void iconArrowRight(Canvas& c, P centre, float r, Color color);
void iconPause(Canvas& c, P centre, float r, Color color);
void iconTick(Canvas& c, P centre, float r, Color color);
void iconLock(Canvas& c, P centre, float r);
void iconChest(Canvas& c, P centre, float r, bool open);
void iconGift(Canvas& c, P centre, float r, Color box, Color bow);
// A small bevelled block of one colour (diagrams, icons).
void block(Canvas& c, float x, float y, float size, Color base);

// Block colours of the five block ids.
Color blockColor(int id);

}  // namespace art
