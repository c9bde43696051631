// ConsoleLog: the log's lines in the browser's console (the web build).
// Errors and warnings by default; every line when asked. Each line is
// handed to the console at once: no frame waits on it.
// Depends on Log and emscripten's JavaScript calls.
#pragma once

namespace eng {

class ConsoleLog {
public:
    // everything: also the plain lines, not only errors and warnings.
    static void install(bool everything);
    // How a line is classed: 2 an error, 1 a warning, 0 anything else.
    static int severity(const char* line);
};

}  // namespace eng
