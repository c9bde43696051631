// WebStorage: emscripten's IDBFS under one folder; the JavaScript side
// (Module.webStorage) counts the writes the browser confirmed, which the
// page's test reads.
#include "engine/data/WebStorage.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/system/Log.h"

namespace eng {
namespace {

// Mounts a folder on IndexedDB and brings the browser's later answer back to C++. open() stores
// the callback in whenOpened and starts jsStorageOpen(), which mounts the folder, loads it and
// reports through blockrise_storage_opened(); that sets `kept` and runs the callback. persist()
// does nothing until `kept` is true, then copies the folder back to the browser, one copy at a
// time, with the progress held in Module.webStorage.
std::function<void(WebStorage::Outcome)> whenOpened;
bool kept = false;

EM_JS(void, jsStorageOpen, (const char* folder, int timeoutMs), {
    const path = UTF8ToString(folder);
    const storage = {path: path, state: "loading", syncing: false, again: false, saves: 0, failures: 0, reason: ""};
    Module.webStorage = storage;
    let answered = false;
    const answer = function(state, reason) {
        // The first answer wins. The timer fires even after a success, and a load that ends after
        // the time-out must not turn the state to ready.
        if (answered) return;
        answered = true;
        storage.state = state;
        storage.reason = reason || "";
        // These codes must match the ones blockrise_storage_opened() decodes.
        _blockrise_storage_opened(state === "ready" ? 0 : state === "refused" ? 1 : 2);
    };
    setTimeout(function() { answer("timed-out", "no answer in " + timeoutMs + " ms"); }, timeoutMs);
    try {
        if (typeof indexedDB === "undefined" || !indexedDB) throw new Error("this browser has no IndexedDB");
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
        // True copies from IndexedDB into memory; the false in jsStoragePersist() copies the other
        // way.
        FS.syncfs(true, function(error) {
            if (error) answer("refused", String(error && error.message || error));
            else answer("ready");
        });
    } catch (error) {
        answer("refused", String(error && error.message || error));
    }
});

EM_JS(void, jsStoragePersist, (), {
    const storage = Module.webStorage;
    if (!storage || storage.state !== "ready") return;
    if (storage.syncing) { storage.again = true; return; }
    storage.syncing = true;
    FS.syncfs(false, function(error) {
        storage.syncing = false;
        if (error) {
            storage.failures++;
            console.error("WebStorage: the browser did not keep the settings (" + (error.message || error) + ")");
        } else {
            storage.saves++;
        }
        if (storage.again) {
            storage.again = false;
            _blockrise_storage_persist();
        }
    });
});

// The text is allocated with _malloc(), and the caller frees it; the extra byte is for the
// terminator.
EM_JS(const char*, jsStorageReason, (), {
    const reason = Module.webStorage ? Module.webStorage.reason : "";
    const size = lengthBytesUTF8(reason) + 1;
    const text = _malloc(size);
    stringToUTF8(reason, text, size);
    return text;
});

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void blockrise_storage_opened(int code) {
    const auto outcome = code == 0 ? WebStorage::Outcome::Kept
                                   : code == 1 ? WebStorage::Outcome::Refused : WebStorage::Outcome::TimedOut;
    kept = outcome == WebStorage::Outcome::Kept;
    if (!kept) {
        const char* reason = jsStorageReason();
        logError("WebStorage: %s (%s); progress is kept in memory for this visit only", WebStorage::describe(outcome),
            reason);
        free(const_cast<char*>(reason));
    }
    // Taken out and cleared before the call, so a callback that calls open() again does not lose
    // its new callback.
    auto done = std::move(whenOpened);
    whenOpened = nullptr;
    if (done) done(outcome);
}

EMSCRIPTEN_KEEPALIVE void blockrise_storage_persist() { jsStoragePersist(); }

}  // extern "C"

// `done` may run before this returns, since a missing IndexedDB or a failed mount is answered at
// once.
void WebStorage::open(const std::string& folder, int timeoutMs, std::function<void(Outcome)> done) {
    whenOpened = std::move(done);
    jsStorageOpen(folder.c_str(), timeoutMs);
}

void WebStorage::persist() {
    if (kept) jsStoragePersist();
}

bool WebStorage::persistent() { return kept; }

const char* WebStorage::describe(Outcome outcome) {
    switch (outcome) {
        case Outcome::Kept: return "the browser keeps the settings";
        case Outcome::Refused: return "the browser refused its storage";
        case Outcome::TimedOut: return "the browser's storage did not answer";
    }
    return "";
}

}  // namespace eng
