// Log: one formatted line at a time. On the engine thread (the one that
// calls flush, once per frame) a line is only recorded, its format and
// arguments copied, and flush hands the frame's lines to a writer thread
// that formats and writes them (LogRecords), so a frame that logs a lot
// pays almost nothing for it. Lines of other threads, and every line while
// capturing, are formatted and written at once.
// Depends on the C++ standard library only.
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
    // Hands the lines recorded so far to the writer thread.
    static void flush();
    // An uncaught exception or std::terminate first flushes the log, then
    // writes "fatal error: ..." to stderr unbuffered, then aborts.
    static void flushOnFatalError();

    // Tests read what was logged: while capturing, lines go to memory.
    static void startCapture();
    static std::string stopCapture();
};

}  // namespace eng
