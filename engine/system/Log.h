// Log: one formatted line at a time, at a level, handed at once to the one
// sink: stderr (the default), a file, or a function such as the phone's log.
// A lock keeps every line whole and in order, whichever thread writes it.
// Depends on the C++ standard library only.
#pragma once

#include <string>

namespace eng {

enum class LogLevel { Error, Warning, Info, Trace };

// Each writes one line (a newline is added); log() is at info level.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

class Log {
public:
    // Takes one line, without its newline.
    using Sink = void (*)(LogLevel level, const char* line);

    static void toStderr();
    // Appends to a file (a regular file or a device such as /dev/null,
    // opened without waiting); false, with `why` set, and the sink kept if it
    // cannot be opened.
    static bool toFile(const std::string& path, std::string* why = nullptr);
    // Writes out and closes the log file, then goes back to stderr; false with
    // `why` set when any line, the flush or the close failed (a full disk).
    static bool closeFile(std::string* why = nullptr);
    static void toSink(Sink sink);
    // Lines of a level above `most` are dropped; every level is written by default.
    static void setLevel(LogLevel most);
    static void setQuiet(bool quiet);
    static bool quiet();
    // Writes out what stderr or the file still buffers (the director, after each frame).
    static void flush();
    // An uncaught exception or std::terminate flushes the log, then writes
    // "fatal error: ..." to stderr and aborts.
    static void flushOnFatalError();

    // Tests read what was logged: while capturing, every line goes to memory.
    static void startCapture();
    static std::string stopCapture();
};

}  // namespace eng
