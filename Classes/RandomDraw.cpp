/*
 * Scales lrand48 draws to the range a caller needs.
 */
#include "RandomDraw.h"

#include <cstdlib>

int RandomDraw::modulo(int n) {
    // An empty range gives 0 instead of dividing by zero.
    if (n <= 0) return 0;
    return static_cast<int>(lrand48() % n);
}

int RandomDraw::percent() {
    const float r = static_cast<float>(lrand48());
    return static_cast<int>(r / 2147483648.0f * 100.0f);
}

float RandomDraw::fraction() { return static_cast<float>(lrand48()) / 2147483648.0f; }
