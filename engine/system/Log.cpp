// Log: lines formatted on the caller's thread and written under one lock.
#include "engine/system/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>

namespace eng {
namespace {

struct LogState {
    std::mutex lock;
    std::atomic<bool> quiet{false};
    std::atomic<bool> capturing{false};
    std::atomic<LogLevel> most{LogLevel::Trace};
    Log::Sink sink = nullptr;  // null: written to `out`
    FILE* out = stderr;
    bool ownsFile = false;
    std::string captured;

    LogState() { std::setvbuf(stderr, nullptr, _IOFBF, 1 << 16); }
    ~LogState() { closeFile(); }
    void closeFile() {
        std::fflush(out);
        if (ownsFile) std::fclose(out);
        out = stderr;
        ownsFile = false;
    }
};

LogState& state() {
    static LogState s;
    return s;
}

void write(LogLevel level, const char* format, va_list args) {
    LogState& s = state();
    if (!s.capturing && (s.quiet || level > s.most)) return;
    char line[1024];
    const int n = std::vsnprintf(line, sizeof line, format, args);
    if (n < 0) return;
    const std::size_t len = std::min(static_cast<std::size_t>(n), sizeof line - 1);
    std::lock_guard guard(s.lock);
    if (s.capturing) {
        s.captured.append(line, len).push_back('\n');
    } else if (s.sink) {
        s.sink(level, line);
    } else {
        line[len] = '\n';
        std::fwrite(line, 1, len + 1, s.out);
    }
}

[[noreturn]] void onTerminate() {
    std::fflush(nullptr);  // every stream, without waiting for the lock
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    const char* what = "std::terminate";
    try {
        if (auto current = std::current_exception()) std::rethrow_exception(current);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "an unknown exception";
    }
    std::fprintf(stderr, "fatal error: %s\n", what);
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

bool Log::toFile(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "a");
    if (!f) return false;
    std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
    LogState& s = state();
    std::lock_guard guard(s.lock);
    s.closeFile();
    s.sink = nullptr;
    s.out = f;
    s.ownsFile = true;
    return true;
}

void Log::toSink(Sink sink) {
    LogState& s = state();
    std::lock_guard guard(s.lock);
    s.closeFile();
    s.sink = sink;
}

void Log::setLevel(LogLevel most) { state().most = most; }
void Log::setQuiet(bool quiet) { state().quiet = quiet; }
bool Log::quiet() { return state().quiet; }

void Log::flush() {
    LogState& s = state();
    std::lock_guard guard(s.lock);
    std::fflush(s.out);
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
    out.swap(s.captured);
    return out;
}

}  // namespace eng
