// LeakCheck: the environment a sanitizer-built launcher runs with in tests
// that open a window: leak checking on, with the suppressions for the
// system libraries a window loads (scripts/lsan-suppressions.txt).
#pragma once

inline const char* windowLeakCheck() {
    return "LSAN_OPTIONS=suppressions=" BLOCKRISE_SOURCE_DIR "/scripts/lsan-suppressions.txt";
}
