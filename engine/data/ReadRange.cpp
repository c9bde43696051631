// Read ranges: clamping with one log line per clamped value.
#include "engine/data/ReadRange.h"

#include <climits>
#include <cmath>

#include "engine/system/Log.h"

namespace eng {

// Limits values to a range, logging those it changes, and adds ints so that a sum stops at the int
// limits.
int clampRead(int value, int low, int high, const char* what) {
    const int kept = value < low ? low : value > high ? high : value;
    if (kept != value) logWarning("%s=%d is outside %d..%d; read as %d", what, value, low, high, kept);
    return kept;
}

float clampRead(float value, float low, float high, const char* what) {
    // NaN fails both range comparisons and would pass through, so it is tested first.
    const float kept = std::isnan(value) ? low : value < low ? low : value > high ? high : value;
    if (!(kept == value)) {
        logWarning("%s=%f is outside %g..%g; read as %g", what, static_cast<double>(value), static_cast<double>(low),
                   static_cast<double>(high), static_cast<double>(kept));
    }
    return kept;
}

int addSaturating(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // Overflow needs operands of the same sign, so b's sign gives the direction: INT_MAX + 1 stays
    // INT_MAX.
    return b > 0 ? INT_MAX : INT_MIN;
}

}  // namespace eng
