/*
 * Sends the engine's log to the browser's console: install registers toConsole as the log's sink
 * and picks the level, and each line then crosses into JavaScript as a number and a pointer.
 */
#include "engine/system/ConsoleLog.h"

#include <emscripten.h>

#include "engine/system/Log.h"

namespace eng {
namespace {

// The numbers follow the order of LogLevel, so reordering that enum changes the console method
// used.
EM_JS(void, consoleLine, (int level, const char* line), {
    const text = UTF8ToString(line);
    if (level == 0) console.error(text);
    else if (level == 1) console.warn(text);
    else if (level == 2) console.log(text);
    else console.debug(text);
});

void toConsole(LogLevel level, const char* line) { consoleLine(static_cast<int>(level), line); }

}  // namespace

void ConsoleLog::install(bool everything) {
    Log::toSink(toConsole);
    Log::setLevel(everything ? LogLevel::Trace : LogLevel::Warning);
}

}  // namespace eng
