// PhoneLog: the log on the phone goes to the phone's own log, one entry per
// line under the game's tag "Blockrise", at the priority of its level
// (trace at info, so that it is kept).
// Depends on Log; <android/log.h> in the .cpp.
#pragma once

namespace eng {

class PhoneLog {
public:
    static constexpr const char* kTag = "Blockrise";
    // From now on every log line goes to the phone's log.
    static void install();
};

}  // namespace eng
