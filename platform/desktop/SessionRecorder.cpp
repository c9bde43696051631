/*
 * Writes a played session as script text. open() creates the file and puts the set-up lines first,
 * touch() and event() append one line each, and finish() adds the quit and closes the file. The
 * open file_ is the state they share: while it is null, touch() and event() do nothing and
 * finish() returns false.
 */
#include "SessionRecorder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Script.h"
#include "engine/data/WholeFile.h"
#include "engine/system/Log.h"

using namespace eng;

bool SessionRecorder::open(const std::string& path, const LaunchOptions& options) {
    path_ = path;
    const int fd = openOutputFile(path, OutputMode::Replace, &error_);
    file_ = fd < 0 ? nullptr : fdopen(fd, "w");
    if (!file_) {
        // A valid descriptor here means fdopen failed and did not take it over, so it is closed by
        // hand, after errno is read because close may change it.
        if (fd >= 0) {
            error_ = std::strerror(errno);
            ::close(fd);
        }
        logWarning("SessionRecorder: cannot write \"%s\" (%s)", path.c_str(), error_.c_str());
        return false;
    }
    // The path as one printable line: a newline in it would start a line the replay cannot read.
    std::fprintf(file_, "# A Blockrise session; replay with: blockrise --headless --script %s\n",
                 printable(path).c_str());
    if (options.seed) std::fprintf(file_, "seed %ld\n", *options.seed);
    if (options.level) std::fprintf(file_, "level %d\n", *options.level);
    std::fprintf(file_, "store %s\n", storeModeName(options.store.value_or(StoreMode::Ask)));
    return true;
}

// Closes a recording that finish() never reached; such a file has no quit line from here.
SessionRecorder::~SessionRecorder() {
    if (file_) std::fclose(file_);
}

namespace {

// A script's word for a touch; none for a cancel, which the desktop never makes.
const char* verbOf(app::TouchAction phase) {
    switch (phase) {
        case app::TouchAction::Down: return "down";
        case app::TouchAction::Move: return "move";
        case app::TouchAction::Up: return "up";
        case app::TouchAction::Cancel: return nullptr;
    }
    return nullptr;
}

}  // namespace

void SessionRecorder::touch(long frame, app::TouchAction phase, Vec2 design) {
    const char* verb = verbOf(phase);
    if (!file_ || !verb) return;
    // %.9g: a float read back is the same float.
    std::fprintf(file_, "at %ld %s %.9g %.9g\n", frame, verb, static_cast<double>(design.x),
                 static_cast<double>(design.y));
}

void SessionRecorder::event(long frame, const char* what) {
    if (file_) std::fprintf(file_, "at %ld %s\n", frame, what);
}

bool SessionRecorder::finish(long frames) {
    if (!file_) return false;
    // Frames count from 0, so after 120 frames the quit goes at 119. With no frames run there is
    // none to quit after.
    if (frames > 0) std::fprintf(file_, "at %ld quit\n", frames - 1);
    // ferror also catches a write that failed earlier in the session, as touch() and event() do
    // not check theirs.
    bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
    if (!ok) error_ = std::strerror(errno != 0 ? errno : EIO);
    // Closed even after a failed flush, but the first error is the one kept.
    if (std::fclose(file_) != 0 && ok) {
        ok = false;
        error_ = std::strerror(errno);
    }
    // Keeps the destructor from closing the file a second time.
    file_ = nullptr;
    if (!ok) logWarning("SessionRecorder: could not finish \"%s\" (%s)", path_.c_str(), error_.c_str());
    return ok;
}
