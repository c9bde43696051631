// Log: buffered line output to stderr, a file or a capture buffer, or unbuffered to a line sink.
#include "engine/system/Log.h"

#include <cstdarg>
#include <cstdlib>
#include <exception>

namespace eng {
namespace {

struct LogState {
    FILE* out = stderr;
    bool ownsFile = false;
    bool quiet = false;
    bool capturing = false;
    std::string captured;
    Log::LineSink sink = nullptr;

    LogState() { std::setvbuf(stderr, nullptr, _IOFBF, 1 << 16); }
    ~LogState() {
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
    char line[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0) {
        return;
    }
    std::size_t len = static_cast<std::size_t>(n) < sizeof line ? static_cast<std::size_t>(n) : sizeof line - 1;
    if (s.capturing) {
        s.captured.append(line, len);
        s.captured.push_back('\n');
        return;
    }
    if (s.sink) {
        line[len] = '\0';
        s.sink(line);
        return;
    }
    std::fwrite(line, 1, len, s.out);
    std::fputc('\n', s.out);
}

void Log::toStderr() {
    LogState& s = state();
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
void Log::flush() { std::fflush(state().out); }

namespace {

[[noreturn]] void onTerminate() {
    std::fflush(state().out);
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
    state().capturing = true;
    state().captured.clear();
}

std::string Log::stopCapture() {
    LogState& s = state();
    s.capturing = false;
    std::string out;
    out.swap(s.captured);
    return out;
}

}  // namespace eng
