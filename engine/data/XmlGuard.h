// What the XML readers check before the parser sees a byte. The parser
// recurses once per nested element, and it steps over a UTF-8 sequence by
// its lead byte alone, even past a NUL; so text that is not UTF-8 (where a
// step could hide a '<' or leave the buffer) and deep nesting are refused,
// and the text handed over is padded with NULs.
// Depends on the C++ standard library only.
#pragma once

#include <cstddef>
#include <string>

namespace eng {

// Deeper documents are refused; every file of the game is far shallower.
inline constexpr int kMaxXmlDepth = 64;

// Empty when the parser may read the bytes, else why not ("it is not UTF-8
// text (byte 12)", "its elements nest deeper than 64").
std::string xmlRefusal(const char* data, std::size_t length);

// True when elements nest deeper than `limit`, counting every element the
// parser could open.
bool nestsDeeperThan(const char* data, std::size_t length, int limit);

// The length of the valid UTF-8 (without NUL) that starts the bytes.
std::size_t validUtf8Prefix(const char* data, std::size_t length);

// The bytes followed by enough NULs that no step leaves the buffer.
std::string paddedForParser(const char* data, std::size_t length);

}  // namespace eng
