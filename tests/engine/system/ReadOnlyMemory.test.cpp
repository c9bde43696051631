/*
 * Checks that inReadOnlyMemory() accepts a string literal and refuses writable static data, the
 * stack, the heap and a null address.
 */
#include "engine/system/ReadOnlyMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using namespace eng;

namespace {

char writableText[] = "in writable data";

TEST(ReadOnlyMemory, OnlyLiteralsAndOtherConstantDataCount) {
    const char* literal = "a literal of the test program";
    char onStack[] = "on the stack";
    // Forty characters do not fit the small-string buffer of the common standard libraries, so the
    // text lies on the heap and not inside the object on the stack.
    const std::string onHeap(40, 'h');
    struct Case {
        const char* what;
        const void* at;
        std::size_t size;
        bool readOnly;
    };
    const Case cases[] = {
        {"literal", literal, std::strlen(literal) + 1, true},
        {"writable data", writableText, sizeof writableText, false},
        {"stack", onStack, sizeof onStack, false},
        {"heap", onHeap.c_str(), onHeap.size() + 1, false},
        {"null", nullptr, 1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(inReadOnlyMemory(c.at, c.size), c.readOnly) << c.what;
}

}  // namespace
