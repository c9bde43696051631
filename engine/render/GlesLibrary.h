// GlesLibrary: whether the GL ES 2 functions can be called. On the desktop
// the library is opened on first need (GlesLibrary.cpp); on the phone and
// the web it is linked, and this is always true.
// Depends on nothing.
#pragma once

namespace eng {

// Engine thread. False (with a log line, once) if the library or one of its
// functions is missing: draw another way then.
#if defined(BLOCKRISE_PHONE) || defined(__EMSCRIPTEN__)
inline bool glesLibraryLoaded() { return true; }
#else
bool glesLibraryLoaded();
#endif

}  // namespace eng
