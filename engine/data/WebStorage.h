// WebStorage: keeps a folder of the web build's file system in the browser's
// IndexedDB, so the settings store's file survives a reload or a closed tab.
// open() mounts the folder and reads what the browser kept; the answer comes
// later (IndexedDB is asynchronous), at the latest after the time-out: a
// browser that never answers (some headless modes) or refuses storage
// (private windows) leaves the folder in memory only and is never written
// to, so a late answer cannot be overwritten with defaults. persist() writes
// the folder back after each change; a change during a write queues one
// more write. Depends on Log and emscripten's file system (IDBFS).
#pragma once

#include <functional>
#include <string>

namespace eng {

class WebStorage {
public:
    enum class Outcome { Kept, Refused, TimedOut };

    static void open(const std::string& folder, int timeoutMs, std::function<void(Outcome)> done);
    static void persist();
    // True once open() answered Kept: writes reach the browser's storage.
    static bool persistent();
    static const char* describe(Outcome outcome);
};

}  // namespace eng
