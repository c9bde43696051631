#include "engine/system/ConsoleLog.h"

#include <emscripten.h>

#include <cstring>

#include "engine/system/Log.h"

namespace eng {
namespace {

bool everyLine = false;

EM_JS(void, consoleLine, (int severity, const char* line), {
    const text = UTF8ToString(line);
    if (severity == 2) console.error(text);
    else if (severity == 1) console.warn(text);
    else console.log(text);
});

void toConsole(const char* line) {
    const int severity = ConsoleLog::severity(line);
    if (severity > 0 || everyLine) consoleLine(severity, line);
}

}  // namespace

int ConsoleLog::severity(const char* line) {
    if (std::strncmp(line, "ERROR", 5) == 0 || std::strstr(line, " error") || std::strstr(line, "fatal")) return 2;
    if (std::strncmp(line, "WARN", 4) == 0 || std::strstr(line, "cannot") || std::strstr(line, "missing") ||
        std::strstr(line, "damaged") || std::strstr(line, "refused"))
        return 1;
    return 0;
}

void ConsoleLog::install(bool everything) {
    everyLine = everything;
    Log::toSink(toConsole);
}

}  // namespace eng
