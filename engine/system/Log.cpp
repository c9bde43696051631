// Log: lines formatted on the caller's thread and written under one lock.
#include "engine/system/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>

namespace eng {
namespace {

// Every line goes to the terminal (stderr, or the sink in its place) unless
// quiet, and to the log file, when there is one, quiet or not.
struct LogState {
    // Held while sink, file, fileError and captured are used. The flags and levels below are
    // atomic instead, so dropped() can turn a line away without taking it.
    std::mutex lock;
    std::atomic<bool> quiet{false};
    std::atomic<bool> capturing{false};
    // Follows whether file is set, for dropped(), which may not touch file itself without the
    // lock.
    std::atomic<bool> hasFile{false};
    std::atomic<LogLevel> most{LogLevel::Trace};
    std::atomic<LogLevel> terminalMost{LogLevel::Trace};
    Log::Sink sink = nullptr;  // null: the terminal is stderr
    FILE* file = nullptr;
    int fileError = 0;  // the first failed write to the file, as an errno
    std::string captured;

    // With a 64 KiB buffer, lines for stderr stay in memory until it fills or someone flushes,
    // hence Log::flush() and the flush in onTerminate().
    LogState() { std::setvbuf(stderr, nullptr, _IOFBF, 1 << 16); }
    ~LogState() { closeFile(); }
    // False when a write to the file, its flush or its close failed.
    bool closeFile() {
        std::fflush(stderr);
        if (!file) return true;
        // Both results are noted while file is still set, because noteFailure() ignores failures
        // once it is null.
        noteFailure(std::fflush(file) != 0);
        noteFailure(std::fclose(file) != 0);
        file = nullptr;
        hasFile = false;
        // Also false for a write that failed earlier, since fileError keeps the first error until
        // a caller resets it.
        return fileError == 0;
    }
    void noteFailure(bool failed) {
        if (failed && file && fileError == 0) fileError = errno != 0 ? errno : EIO;
    }
    bool onTerminal(LogLevel level) const { return !quiet && level <= terminalMost; }
    // Levels grow from Error (0) to Trace (3). With most at Warning (1), an Info line (2) is
    // dropped even when a file is open; when quiet, a Warning line still passes if there is a
    // file. Capturing lets every level through.
    bool dropped(LogLevel level) const { return !capturing && (level > most || (!onTerminal(level) && !hasFile)); }
};

LogState& state() {
    // Built on first use, so a line logged while other statics are being set up finds it ready.
    static LogState s;
    return s;
}

void write(LogLevel level, const char* format, va_list args) {
    LogState& s = state();
    if (s.dropped(level)) return;
    char line[1024];
    const int n = std::vsnprintf(line, sizeof line, format, args);
    if (n < 0) return;
    // vsnprintf returns the length the whole line would have had: for 1500 characters len becomes
    // 1023, the part that fits before the terminator. A negative result, a formatting error, drops
    // the line.
    const std::size_t len = std::min(static_cast<std::size_t>(n), sizeof line - 1);
    std::lock_guard guard(s.lock);
    // Read again under the lock, since a capture may have started or stopped after dropped()
    // looked. A captured line goes neither to the terminal nor to the file.
    if (s.capturing) {
        s.captured.append(line, len).push_back('\n');
        return;
    }
    const bool terminal = s.onTerminal(level);
    // The sink runs with the lock held, so it must not log or call Log functions that lock. It
    // needs the terminated string, so it comes before the newline replaces the terminator.
    if (terminal && s.sink) s.sink(level, line);
    line[len] = '\n';
    if (terminal && !s.sink) std::fwrite(line, 1, len + 1, stderr);
    if (s.file) s.noteFailure(std::fwrite(line, 1, len + 1, s.file) != len + 1);
}

[[noreturn]] void onTerminate() {
    std::fflush(nullptr);  // every stream, without waiting for the lock
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    const char* what = "std::terminate";
    try {
        // There is no current exception when std::terminate was called directly; what then keeps
        // its first value.
        if (auto current = std::current_exception()) std::rethrow_exception(current);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "an unknown exception";
    }
    std::fprintf(stderr, "fatal error: %s\n", what);
    // A terminate handler must not return.
    std::abort();
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(LogLevel::Info, format, args);
    va_end(args);
}

void logError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(LogLevel::Error, format, args);
    va_end(args);
}

void logWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(LogLevel::Warning, format, args);
    va_end(args);
}

void logTrace(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(LogLevel::Trace, format, args);
    va_end(args);
}

void Log::toStderr() {
    LogState& s = state();
    std::lock_guard guard(s.lock);
    s.closeFile();
    s.sink = nullptr;
}

namespace {

// A log file to append to: a regular file or a character device, opened
// without waiting (a named pipe with no reader would hold the game up).
FILE* openLogFile(const std::string& path, std::string* why) {
    // O_NONBLOCK makes opening a pipe without a reader fail at once; a pipe that has one is turned
    // away by the file type check. The flag is cleared again afterwards, so that later writes to a
    // device wait instead of failing when it is busy.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666);
    struct stat info {};
    std::string problem;
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        problem = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode) && !S_ISCHR(info.st_mode)) {
        problem = "it is not a regular file";
    } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        problem = std::strerror(errno);
    }
    // On success the stream owns fd and fclose() closes it; on failure fd is still ours to close,
    // after errno has been read, as close() may change it.
    FILE* f = problem.empty() ? ::fdopen(fd, "a") : nullptr;
    if (!f && problem.empty()) problem = std::strerror(errno);
    if (!f) {
        if (fd >= 0) ::close(fd);
        if (why) *why = problem;
    }
    return f;
}

}  // namespace

bool Log::toFile(const std::string& path, std::string* why) {
    // Opened before the lock is taken and before the old file is closed, so a failure leaves the
    // current log running.
    FILE* f = openLogFile(path, why);
    if (!f) return false;
    // Has to come before the first write to the stream.
    std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
    LogState& s = state();
    std::lock_guard guard(s.lock);
    s.closeFile();
    s.file = f;
    s.hasFile = true;
    // Errors of the previous file must not count against the new one.
    s.fileError = 0;
    return true;
}

bool Log::closeFile(std::string* why) {
    LogState& s = state();
    std::lock_guard guard(s.lock);
    const bool ok = s.closeFile();
    // Read before the reset below. With no file open, the close counts as a success.
    if (!ok && why) *why = std::strerror(s.fileError);
    s.fileError = 0;
    return ok;
}

void Log::toSink(Sink sink) {
    LogState& s = state();
    std::lock_guard guard(s.lock);
    s.closeFile();
    s.sink = sink;
}

void Log::setLevel(LogLevel most) { state().most = most; }
void Log::setTerminalLevel(LogLevel most) { state().terminalMost = most; }
void Log::setQuiet(bool quiet) { state().quiet = quiet; }
bool Log::quiet() { return state().quiet; }

void Log::flush() {
    LogState& s = state();
    std::lock_guard guard(s.lock);
    std::fflush(stderr);
    // Buffered writes often fail only here; the error is kept for closeFile() to report.
    if (s.file) s.noteFailure(std::fflush(s.file) != 0);
}

void Log::flushOnFatalError() { std::set_terminate(onTerminate); }

void Log::startCapture() {
    LogState& s = state();
    std::lock_guard guard(s.lock);
    s.captured.clear();
    s.capturing = true;
}

std::string Log::stopCapture() {
    LogState& s = state();
    std::lock_guard guard(s.lock);
    s.capturing = false;
    std::string out;
    // Leaves captured empty and moves the text out without copying it.
    out.swap(s.captured);
    return out;
}

}  // namespace eng
