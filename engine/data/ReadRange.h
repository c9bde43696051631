// Numbers read from files and the settings store are kept inside the range
// the game can handle; a value outside it is clamped with a log line that
// names it. Counts add without wrapping.
// Depends on the log only.
#pragma once

namespace eng {

// `what` names the value in the log line, e.g. "tesk_data.xml level 3 time".
int clampRead(int value, int low, int high, const char* what);
// Not-a-number reads as `low`.
float clampRead(float value, float low, float high, const char* what);

// a + b, stopping at INT_MIN or INT_MAX instead of wrapping.
int addSaturating(int a, int b);

}  // namespace eng
