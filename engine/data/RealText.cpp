/*
 * Writes a double as text, choosing at compile time between std::to_chars and a portable route
 * built on printf. The portable route settles NaN, infinity, zero and the sign first, so its
 * helpers see only positive finite numbers. It then finds the digits once, lays them out both as
 * fixed and as scientific text, and keeps one of the two.
 */
#include "engine/data/RealText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace eng {
namespace {

// The fewest significant digits that read back as v: its digits and its
// decimal exponent (v = 0.d1d2d3... x 10^(exponent + 1)).
void shortestDigits(double v, std::string& digits, int& exponent) {
    char buffer[40];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, v);
        // Seventeen significant digits are enough for any double, so the last round needs no test.
        // 0.1 already stops at one digit, "1e-01".
        if (precision == 17 || std::strtod(buffer, nullptr) == v) break;
    }
    // buffer: d[.ddd]e(+|-)xx
    const std::string text = buffer;
    const std::size_t e = text.find('e');
    digits.clear();
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') digits.push_back(text[i]);
    }
    // 1234.5 prints as "1.2345e+03", which leaves digits "12345" and exponent 3.
    exponent = std::atoi(text.c_str() + e + 1);
}

std::string scientific(const std::string& digits, int exponent) {
    std::string out(1, digits[0]);
    if (digits.size() > 1) out.append(".").append(digits, 1, std::string::npos);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + tail;
}

// A whole number past its shortest digits is written exactly, as to_chars does.
std::string fixed(double v, const std::string& digits, int exponent) {
    const int count = static_cast<int>(digits.size());
    // Digits "15" with exponent -3 get two zeros after the point: 0.0015.
    if (exponent < 0) return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    if (exponent + 1 == count) return digits;
    if (exponent + 1 > count) {
        // The largest double has 309 digits before the point, so 320 characters hold it and the
        // terminator.
        char whole[320];
        std::snprintf(whole, sizeof whole, "%.0f", v);
        return whole;
    }
    return digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
           digits.substr(static_cast<std::size_t>(exponent + 1));
}

}  // namespace

std::string portableRealText(double v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    const std::string sign = std::signbit(v) ? "-" : "";
    if (v == 0) return sign + "0";
    std::string digits;
    int exponent = 0;
    shortestDigits(std::fabs(v), digits, exponent);
    const std::string f = fixed(std::fabs(v), digits, exponent);
    const std::string s = scientific(digits, exponent);
    // 100000 becomes "1e+05", one character shorter, while 10000 ties at five and stays fixed.
    return sign + (f.size() <= s.size() ? f : s);
}

std::string realText(double v) {
#ifdef __EMSCRIPTEN__
    return portableRealText(v);
#else
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    // to_chars writes no terminating null, so the end comes from result.ptr.
    return std::string(buffer, result.ptr);
#endif
}

}  // namespace eng
