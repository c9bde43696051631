/*
 * Turns ALSA's error callback into trace log lines: the registered handler formats each message,
 * then adds its source position and, for a nonzero error code, the code's text.
 */
#include "engine/audio/AlsaMessages.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>

#include "engine/system/Log.h"

namespace eng {
namespace {

void traceLine(const char* file, int line, const char* function, int error, const char* format, ...) {
    // vsnprintf cuts longer messages to 511 characters and terminates them.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    logTrace("MixerAudio: ALSA %s:%d (%s) %s%s%s", file, line, function, text, error ? ": " : "",
             error ? snd_strerror(error) : "");
}

}  // namespace

void AlsaMessages::toTraceLog() { snd_lib_error_set_handler(traceLine); }

}  // namespace eng
