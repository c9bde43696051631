// RandomDraw: the game's random choices, all from the platform's 48-bit
// generator lrand48, which the game never seeds.
#pragma once

class RandomDraw {
public:
    // R % n: 0 .. n - 1.
    static int modulo(int n);
    // R as a float / 2147483648.0 * 100, truncated: 0 .. 99, and 100 for
    // the 64 largest R (they round up to 2147483648.0 in single precision).
    static int percent();
    // R as a float / 2147483648.0 (single precision): [0, 1], 1 for the 64 largest R.
    static float fraction();
};
