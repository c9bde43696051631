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

// Which thread runs: its thread pointer where the compiler reads it in one
// instruction (every line asks), its id otherwise (WebAssembly has none).
#if __has_builtin(__builtin_thread_pointer) && !defined(__EMSCRIPTEN__)
using ThreadMark = const void*;
inline ThreadMark thisThread() { return __builtin_thread_pointer(); }
#else
using ThreadMark = std::thread::id;
inline ThreadMark thisThread() { return std::this_thread::get_id(); }
#endif

// Where a line goes, kept in one byte that follows the other settings.
enum class Route : std::uint8_t {
    Quiet,   // nowhere
    Record,  // the engine thread's lines are recorded, other threads' written at once
    AtOnce,  // every line formatted and written at once: a capture or a line sink
};

// What every line reads comes first and shares one cache line: the route,
// the engine thread and the writer's recording members (LogWriter's first).
struct alignas(64) LogState {
    std::atomic<Route> route{Route::Record};
    // The thread that flushes once per frame: its lines are only recorded,
    // and formatted and written by `writer` (the others are written at once).
    std::atomic<ThreadMark> engineThread{};
    LogWriter writer;
    std::atomic<Log::LineSink> sink{nullptr};
    std::atomic<bool> quiet{false};
    std::atomic<bool> capturing{false};
    FILE* out = stderr;
    bool ownsFile = false;
    std::string captured;
    // Lines may also come from the settings store's writer thread.
    std::mutex lock;

    LogState() { std::setvbuf(stderr, nullptr, _IOFBF, 1 << 16); }
    ~LogState() {
        writer.drain(out);
        std::fflush(out);
        if (ownsFile) std::fclose(out);
    }
};

__attribute__((always_inline)) inline LogState& state() {
    static LogState s;
    return s;
}

// Formats the line now and writes it: other threads' lines, the phone's log
// and captures. Kept out of log() so that recording needs no line buffer.
__attribute__((noinline)) void writeAtOnce(LogState& s, Log::LineSink sink, const char* format, va_list args) {
    char line[1024];
    int n = std::vsnprintf(line, sizeof line, format, args);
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

void updateRoute(LogState& s) {
    Route route = Route::Record;
    if (s.capturing) route = Route::AtOnce;
    else if (s.quiet) route = Route::Quiet;
    else if (s.sink.load()) route = Route::AtOnce;
    s.route = route;
}

}  // namespace

void log(const char* format, ...) {
    LogState& s = state();
    const Route route = s.route.load(std::memory_order_relaxed);
    if (route == Route::Quiet) {
        return;
    }
    va_list args;
    va_start(args, format);
    if (route == Route::Record && thisThread() == s.engineThread.load(std::memory_order_relaxed)) {
        s.writer.record(format, args);
    } else {
        writeAtOnce(s, s.sink.load(), format, args);
    }
    va_end(args);
}

void Log::toStderr() {
    LogState& s = state();
    s.writer.drain(s.out);
    std::fflush(s.out);
    if (s.ownsFile) std::fclose(s.out);
    s.out = stderr;
    s.ownsFile = false;
    s.sink = nullptr;
    updateRoute(s);
}

void Log::toSink(LineSink sink) {
    toStderr();
    state().sink = sink;
    updateRoute(state());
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

void Log::setQuiet(bool quiet) {
    state().quiet = quiet;
    updateRoute(state());
}
bool Log::quiet() { return state().quiet; }
void Log::flush() {
    LogState& s = state();
    s.engineThread.store(thisThread(), std::memory_order_relaxed);
    s.writer.handOver(s.out);
}

namespace {

[[noreturn]] void onTerminate() {
    LogState& s = state();
    // Lines still recorded are written first, unless the writer itself failed.
    if (thisThread() == s.engineThread.load()) s.writer.drain(s.out);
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
    updateRoute(state());
    state().captured.clear();
}

std::string Log::stopCapture() {
    LogState& s = state();
    std::lock_guard guard(s.lock);
    s.capturing = false;
    updateRoute(s);
    std::string out;
    out.swap(s.captured);
    return out;
}

}  // namespace eng
