// Log: line output to stderr, a file or a capture buffer; the engine
// thread's lines go through LogWriter. With a line sink (the phone's log)
// every line is formatted and handed over at once.
#include "engine/system/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/system/LogRecords.h"

namespace eng {
namespace {

struct LogState {
    FILE* out = stderr;
    bool ownsFile = false;
    std::atomic<bool> quiet{false};
    std::atomic<bool> capturing{false};
    std::string captured;
    // Lines may also come from the settings store's writer thread.
    std::mutex lock;
    // The thread that flushes once per frame: its lines are only recorded,
    // and formatted and written by `writer` (the others are written at once).
    std::atomic<std::thread::id> engineThread{};
    LogWriter writer;
    std::atomic<Log::LineSink> sink{nullptr};

    LogState() { std::setvbuf(stderr, nullptr, _IOFBF, 1 << 16); }
    ~LogState() {
        writer.drain(out);
        std::fflush(out);
        if (ownsFile) std::fclose(out);
    }
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void log(const char* format, ...) {
    LogState& s = state();
    if (s.quiet && !s.capturing) {
        return;
    }
    va_list args;
    va_start(args, format);
    const Log::LineSink sink = s.sink.load();
    if (!s.capturing && !sink && std::this_thread::get_id() == s.engineThread.load(std::memory_order_relaxed)) {
        s.writer.record(format, args);
        va_end(args);
        return;
    }
    char line[1024];
    int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0) {
        return;
    }
    std::size_t len = static_cast<std::size_t>(n) < sizeof line ? static_cast<std::size_t>(n) : sizeof line - 1;
    std::lock_guard guard(s.lock);
    if (s.capturing) {
        s.captured.append(line, len);
        s.captured.push_back('\n');
        return;
    }
    if (sink) {
        line[len] = '\0';
        sink(line);
        return;
    }
    line[len] = '\n';  // one write per line: the writer thread writes to the same file
    std::fwrite(line, 1, len + 1, s.out);
}

void Log::toStderr() {
    LogState& s = state();
    s.writer.drain(s.out);
    std::fflush(s.out);
    if (s.ownsFile) std::fclose(s.out);
    s.out = stderr;
    s.ownsFile = false;
    s.sink = nullptr;
}

void Log::toSink(LineSink sink) {
    toStderr();
    state().sink = sink;
}

bool Log::toFile(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "a");
    if (!f) {
        return false;
    }
    toStderr();
    std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
    state().out = f;
    state().ownsFile = true;
    return true;
}

void Log::setQuiet(bool quiet) { state().quiet = quiet; }
bool Log::quiet() { return state().quiet; }
void Log::flush() {
    LogState& s = state();
    s.engineThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    s.writer.handOver(s.out);
}

namespace {

[[noreturn]] void onTerminate() {
    LogState& s = state();
    // Lines still recorded are written first, unless the writer itself failed.
    if (std::this_thread::get_id() == s.engineThread.load()) s.writer.drain(s.out);
    std::fflush(s.out);
    std::fflush(stderr);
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

void Log::flushOnFatalError() { std::set_terminate(onTerminate); }

void Log::startCapture() {
    std::lock_guard guard(state().lock);
    state().capturing = true;
    state().captured.clear();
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
