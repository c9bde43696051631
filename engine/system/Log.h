// Log: one formatted line at a time, at a level, handed at once to the
// terminal (stderr, or a function in its place such as the phone's log) and,
// when one is open, to a log file. Quiet keeps lines off the terminal only.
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

    // The terminal is stderr again; any log file is closed.
    static void toStderr();
    // Appends every line to a file as well (a regular file or a device such
    // as /dev/null, opened without waiting), quiet or not; false, with `why`
    // set, and nothing changed if it cannot be opened.
    static bool toFile(const std::string& path, std::string* why = nullptr);
    // Writes out and closes the log file; false with
    // `why` set when any line, the flush or the close failed (a full disk).
    static bool closeFile(std::string* why = nullptr);
    // The terminal is `sink` from now on (any log file is closed).
    static void toSink(Sink sink);
    // Lines of a level above `most` are dropped; every level is written by default.
    static void setLevel(LogLevel most);
    // Lines of a level above `most` stay off the terminal; a log file still gets them.
    static void setTerminalLevel(LogLevel most);
    // Quiet: nothing on the terminal; the log file still gets every line.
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
