// PhoneLog: Log's lines handed to the phone's log library.
#include "engine/system/PhoneLog.h"

#include <android/log.h>

#include "engine/system/Log.h"

namespace eng {
namespace {

int priorityOf(LogLevel level) {
    switch (level) {
        case LogLevel::Error: return ANDROID_LOG_ERROR;
        case LogLevel::Warning: return ANDROID_LOG_WARN;
        case LogLevel::Info:
        case LogLevel::Trace: return ANDROID_LOG_INFO;  // the phone's log drops debug and verbose by default
    }
    return ANDROID_LOG_INFO;
}

void writeToPhoneLog(LogLevel level, const char* line) { __android_log_write(priorityOf(level), PhoneLog::kTag, line); }

}  // namespace

void PhoneLog::install() { Log::toSink(&writeToPhoneLog); }

}  // namespace eng
