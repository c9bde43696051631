#include "engine/system/LogRecords.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdarg>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/system/Log.h"
#include "support/FileText.h"

using namespace eng;

namespace {

// Records one line and, beside it, what printf makes of the same call.
class Recorder {
public:
    __attribute__((format(printf, 2, 3))) void line(const char* format, ...) {
        va_list args;
        va_start(args, format);
        va_list copy;
        va_copy(copy, args);
        records_.record(formats_, format, args);
        char expected[LogRecords::kLineLimit + 1];
        std::vsnprintf(expected, sizeof expected, format, copy);
        expected_ += std::string(expected) + "\n";
        va_end(copy);
        va_end(args);
    }
    std::string recorded() const { return records_.text(formats_); }
    const std::string& expected() const { return expected_; }

private:
    LogFormats formats_;
    LogRecords records_;
    std::string expected_;
};

// Formatting later, from the recorded arguments, must give exactly what
// formatting at once gives: every conversion the game's lines use and then some.
TEST(LogRecords, ALineFormattedLaterReadsAsPrintfWouldHaveWrittenIt) {
    Recorder r;
    const std::string transient = "made at run time";
    char scratch[32] = "overwritten later";
    r.line("TeskLayer::addTesk-1");
    r.line("creatNew-%f,-%f", 240.0, -80.0);
    r.line("TeskLayer::addTesks dx-%f,dy_%f", 0.0, -880.0);
    r.line("id-%d,start-%d,time-%d,score-%d,speed-%f,tip-%s", 3, 0, 30, 120, 1.25, "Survive 30 s!");
    r.line("TeskLayer::getRandomItemI-%d", -1);
    r.line("%5.2f|%-8s|%08x|%+d|%c|%%|100%%", 3.14159, "ab", 0xbeefu, 7, 'Z');
    r.line("%ld %lld %lu %llu %zu %hd %hhu", LONG_MIN, LLONG_MAX, ULONG_MAX, ULLONG_MAX, static_cast<std::size_t>(42),
           static_cast<short>(-3), static_cast<unsigned char>(250));
    r.line("%*d|%-*s|%.*f", 6, 42, 5, "x", 2, 2.71828);
    r.line("%e %g %G %a", 12345.678, 0.0001, 1e20, 1.0);
    r.line("%s and %s", transient.c_str(), scratch);
    r.line("empty %s|", "");
    r.line("SettingsStore: cannot write \"%s\" (%s: %s); the previous store is kept", "/x/settings.txt", "fsync",
           "No space left on device");
    std::snprintf(scratch, sizeof scratch, "%s", "changed");  // the record keeps its own copy
    EXPECT_EQ(r.recorded(), r.expected());
}

TEST(LogRecords, LinesPrintfCannotBeTakenApartForAreKeptAsTextAndStayInOrder) {
    Recorder r;
    std::string longText(3000, 'y');
    r.line("before");
    r.line("%Lf", 1.5L);                                            // long double
    r.line("%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17);
    r.line("%s", longText.c_str());                                  // cut at the line limit
    r.line("after %d", 1);
    const std::string recorded = r.recorded();
    EXPECT_EQ(recorded, r.expected());
    EXPECT_EQ(recorded.substr(0, 7), "before\n");
    EXPECT_NE(recorded.find(std::string(LogRecords::kLineLimit - 1, 'y') + "y\nafter 1\n"), std::string::npos);
}

// Lines are known by their format's address; a format outside read-only
// memory may be rewritten in place between two lines, even to take other
// arguments, and each line still reads as its text of the moment says.
TEST(LogRecords, AFormatRewrittenInPlaceIsReadByItsTextOfTheMoment) {
    Recorder r;
    char format[32] = "count %d";
    r.line(format, 5);
    std::snprintf(format, sizeof format, "name %%s");
    r.line(format, "block");
    std::snprintf(format, sizeof format, "at %%f,%%f");
    r.line(format, 1.5, -2.0);
    r.line(format, 3.0, 4.0);
    EXPECT_EQ(r.recorded(), r.expected());
}

// Lines of the engine thread (the one that flushes) reach the file through
// the writer thread, all of them and in order, at the latest when the log
// is pointed elsewhere.
TEST(LogRecords, TheEngineThreadsLinesReachTheFileInOrder) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("blockrise-log-" + std::to_string(getpid()) + ".txt")).string();
    const bool wasQuiet = Log::quiet();
    Log::setQuiet(false);
    ASSERT_TRUE(Log::toFile(path));
    Log::flush();  // this thread is now the engine thread
    std::string expected;
    for (int frame = 0; frame < 50; ++frame) {
        for (int c = 0; c < 8; ++c) {
            log("creatNew-%f,-%f", 80.0 * c, -80.0 + frame);
            log("TeskLayer::addTesk-7");
            char line[64];
            std::snprintf(line, sizeof line, "creatNew-%f,-%f\nTeskLayer::addTesk-7\n", 80.0 * c, -80.0 + frame);
            expected += line;
        }
        Log::flush();
    }
    log("last line, not yet flushed");
    expected += "last line, not yet flushed\n";
    Log::toStderr();
    Log::setQuiet(wasQuiet);
    EXPECT_EQ(fileText(path), expected);
    std::filesystem::remove(path);
}

}  // namespace
