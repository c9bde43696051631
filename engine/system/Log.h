// Log: one formatted line at a time, buffered so that a frame that logs a
// lot pays for formatting only; the director flushes once per frame.
// Depends on the C standard library only.
#pragma once

#include <cstdio>
#include <string>

namespace eng {

// Writes one line (a newline is added). Formats nothing while quiet.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

class Log {
public:
    // stderr is the default destination.
    static void toStderr();
    // Appends to a file; false (and stderr kept) if it cannot be opened.
    static bool toFile(const std::string& path);
    // Hands every line (no newline) to `sink` instead, unbuffered: the
    // phone's log. toStderr or toFile ends it.
    using LineSink = void (*)(const char* line);
    static void toSink(LineSink sink);
    static void setQuiet(bool quiet);
    static bool quiet();
    static void flush();
    // An uncaught exception or std::terminate first flushes the log, then
    // writes "fatal error: ..." to stderr unbuffered, then aborts.
    static void flushOnFatalError();

    // Tests read what was logged: while capturing, lines go to memory.
    static void startCapture();
    static std::string stopCapture();
};

}  // namespace eng
