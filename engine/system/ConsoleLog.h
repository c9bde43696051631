// ConsoleLog: the log's sink in the browser's console (the web build), each
// line at its own level (console.error, warn, log, debug). Errors and
// warnings by default; every level when asked. A line goes to the console
// at once: no frame waits on it.
// Depends on Log and emscripten's JavaScript calls.
#pragma once

namespace eng {

class ConsoleLog {
public:
    // everything: info and trace lines too, not only errors and warnings.
    static void install(bool everything);
};

}  // namespace eng
