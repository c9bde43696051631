// PhoneLog: Log's lines handed to the phone's log library.
#include "engine/system/PhoneLog.h"

#include <android/log.h>

#include "engine/system/Log.h"

namespace eng {
namespace {

void writeToPhoneLog(const char* line) { __android_log_write(ANDROID_LOG_INFO, PhoneLog::kTag, line); }

}  // namespace

void PhoneLog::install() { Log::toSink(&writeToPhoneLog); }

}  // namespace eng
