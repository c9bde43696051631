// WebStorage: keeps a folder of the web build's file system (the settings
// store's) in the browser's storage, so its files survive a reload or a
// closed tab. The browser's side is the page's saves script (saves.js):
// open() asks it to fill the folder with what the browser kept, and the
// answer comes later (the lock between tabs and the earlier page's saves are
// asynchronous), at the latest after the time-out. Kept: this tab saves.
// Elsewhere: another tab of the game saves; the folder holds what it saved,
// and this tab never writes. Refused or timed out: nothing was read and
// nothing is ever written, so a late answer cannot be overwritten with
// defaults. persist() writes the folder's changed files at once, before it
// returns; the page tells the player when the browser refuses them.
// Depends on Log and emscripten's file system (MEMFS).
#pragma once

#include <functional>
#include <string>

namespace eng {

class WebStorage {
public:
    enum class Outcome { Kept, Elsewhere, Refused, TimedOut };

    static void open(const std::string& folder, int timeoutMs, std::function<void(Outcome)> done);
    static void persist();
    // True once open() answered Kept: writes reach the browser's storage.
    static bool persistent();
    // The folder holds what the browser kept (Kept or Elsewhere).
    static bool read(Outcome outcome);
    static const char* describe(Outcome outcome);
};

}  // namespace eng
