// The portable shortest text of a double must give std::to_chars' bytes, as
// plists read back by the web build carry the same text as the desktop's.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "engine/data/RealText.h"

using eng::portableRealText;

namespace {

// Called without a format or precision, to_chars gives the shortest text that reads back as the
// same double, well under 64 characters. It writes no terminating zero, so the returned pointer
// marks the end of the text.
std::string standardText(double v) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

TEST(RealText, MatchesTheStandardOnHandPickedValues) {
    // Covers both signs of zero, the smallest subnormal and normal values, the largest finite one,
    // the infinities, and sizes around which the text changes between plain and exponent form.
    // 9007199254740993 has no exact double and is stored as its even neighbour. Texts are
    // compared, so the sign of -0.0 counts.
    const double cases[] = {0.0,
                            -0.0,
                            1.0,
                            -1.5,
                            0.1,
                            0.3,
                            2.5,
                            1.2,
                            0.85,
                            100.0,
                            1234567.0,
                            1e15,
                            1e16,
                            1e21,
                            1e22,
                            123456789012345680.0,
                            0.001,
                            1e-5,
                            1.5e-7,
                            5e-324,
                            2.2250738585072014e-308,
                            1.7976931348623157e308,
                            9007199254740993.0,
                            0.30000000000000004,
                            1e23,
                            8.41e21,
                            123e-20,
                            4.35,
                            1e7,
                            1.25e6,
                            1000000.0,
                            10000000000.0,
                            0.000123,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
    for (double v : cases) EXPECT_EQ(portableRealText(v), standardText(v)) << "for " << standardText(v);
}

TEST(RealText, MatchesTheStandardOnRandomBitPatterns) {
    // A fixed seed makes every run test the same values, so a failure can be repeated from the
    // bits it prints.
    srand48(19);
    for (int i = 0; i < 20000; ++i) {
        // Each lrand48 call gives 31 bits. Shifted by 33, 11 and 0 they cover bits 33 to 63, 11 to
        // 41 and 0 to 30, so all 64 bits vary, sign and exponent included.
        const std::uint64_t bits = (static_cast<std::uint64_t>(lrand48()) << 33) ^
                                   (static_cast<std::uint64_t>(lrand48()) << 11) ^
                                   static_cast<std::uint64_t>(lrand48());
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isnan(v)) continue;
        ASSERT_EQ(portableRealText(v), standardText(v)) << "bits " << bits;
    }
}

TEST(RealText, MatchesTheStandardOnShortDecimals) {
    // Values a plist holds: a few digits around the decimal point.
    for (int n = -20000; n <= 20000; n += 7) {
        // Multiplying by an inexact scale also yields neighbours of short decimals: 6 * 0.1 is
        // 0.6000000000000001, which must not be shortened to 0.6.
        for (double scale : {1.0, 0.1, 0.01, 0.001, 1e-6, 1e6}) {
            const double v = n * scale;
            ASSERT_EQ(portableRealText(v), standardText(v)) << n << " x " << scale;
        }
    }
}

}  // namespace
