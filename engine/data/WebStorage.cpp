// WebStorage: the engine's end of the page's saves script (window.BlockriseSaves).
#include "engine/data/WebStorage.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/system/Log.h"

namespace eng {
namespace {

// Holds the callback of the latest open() until the answer comes; a second open() before then
// replaces it, and the first callback is never called.
std::function<void(WebStorage::Outcome)> whenOpened;
bool kept = false;

// The numbers in codes must match the cases of outcomeOf(). The reason is stored before the call
// into C++, because blockrise_storage_opened() reads it back during that call.
EM_JS(void, jsStorageOpen, (const char* folder, int timeoutMs), {
    const codes = {"ready": 0, "elsewhere": 1, "refused": 2, "timed-out": 3};
    const answer = function(state, reason) {
        Module.webStorageReason = reason || "";
        _blockrise_storage_opened(codes[state]);
    };
    if (typeof BlockriseSaves === "undefined") {
        Module.webStorage = {state: "refused", saves: 0, failures: 0, syncing: false, reason: "the page has no saves script"};
        // Answers at once, so here the callback runs before open() returns.
        answer("refused", Module.webStorage.reason);
        return;
    }
    BlockriseSaves.open(UTF8ToString(folder), timeoutMs, answer);
});

EM_JS(void, jsStoragePersist, (), {
    if (typeof BlockriseSaves !== "undefined") BlockriseSaves.persist();
});

// Returns a malloc'd copy that the caller must free. lengthBytesUTF8 leaves out the final NUL,
// hence the + 1: a two-byte "é" needs 3 bytes.
EM_JS(char*, jsStorageReason, (), {
    const reason = Module.webStorageReason || "";
    const size = lengthBytesUTF8(reason) + 1;
    const text = _malloc(size);
    stringToUTF8(reason, text, size);
    return text;
});

WebStorage::Outcome outcomeOf(int code) {
    switch (code) {
        case 0: return WebStorage::Outcome::Kept;
        case 1: return WebStorage::Outcome::Elsewhere;
        case 2: return WebStorage::Outcome::Refused;
        default: return WebStorage::Outcome::TimedOut;
    }
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void blockrise_storage_opened(int code) {
    const WebStorage::Outcome outcome = outcomeOf(code);
    // Set before the callback runs, so a persist() made from inside it already goes through.
    kept = outcome == WebStorage::Outcome::Kept;
    if (!kept) {
        char* reason = jsStorageReason();
        const bool readOnly = outcome == WebStorage::Outcome::Elsewhere;
        logError("WebStorage: %s (%s); %s", WebStorage::describe(outcome), reason,
            readOnly ? "this tab plays on without saving" : "progress is kept in memory for this visit only");
        std::free(reason);
    }
    // Emptied before the call, so a callback that calls open() again does not have its new
    // callback wiped. A moved-from std::function has no specified content, hence the explicit
    // nullptr.
    auto done = std::move(whenOpened);
    whenOpened = nullptr;
    if (done) done(outcome);
}

}  // extern "C"

void WebStorage::open(const std::string& folder, int timeoutMs, std::function<void(Outcome)> done) {
    // Must come before jsStorageOpen(), which may answer before it returns.
    whenOpened = std::move(done);
    jsStorageOpen(folder.c_str(), timeoutMs);
}

void WebStorage::persist() {
    // Does nothing before the answer or after any outcome but Kept.
    if (kept) jsStoragePersist();
}

bool WebStorage::persistent() { return kept; }

bool WebStorage::read(Outcome outcome) { return outcome == Outcome::Kept || outcome == Outcome::Elsewhere; }

const char* WebStorage::describe(Outcome outcome) {
    switch (outcome) {
        case Outcome::Kept: return "the browser keeps the settings";
        case Outcome::Elsewhere: return "the game is open in another tab, which saves it";
        case Outcome::Refused: return "the browser refused its storage";
        case Outcome::TimedOut: return "the browser's storage did not answer";
    }
    return "";
}

}  // namespace eng
