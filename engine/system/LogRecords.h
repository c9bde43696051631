// LogRecords: log lines kept as a reference to their format and their raw
// arguments, so that the engine thread only copies a few bytes per line;
// formatting them (exactly as printf would) and writing them happen later,
// on the log's writer thread. Depends on the C++ standard library only.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {

// Every format seen so far, with the types of its arguments. Filled by the
// recording thread; an entry never changes once made, so records handed
// to another thread may refer to it by number.
class LogFormats {
public:
    static constexpr std::size_t kMaxArguments = 16;
    enum class Arg : std::uint8_t { Int, Long, LongLong, IntMax, Size, PtrDiff, Unsigned, UnsignedLong,
                                    UnsignedLongLong, UnsignedMax, Double, String, Pointer };
    struct Shape {
        std::string text;
        bool recordable = false;  // false: %n, long double, too many arguments, ...
        std::uint8_t count = 0;   // arguments, a '*' width or precision included
        Arg args[kMaxArguments] = {};
    };

    LogFormats();
    // The entry of `format`, or -1 when it cannot be recorded (the caller
    // then formats the line at once).
    int find(const char* format);
    const Shape& shape(int entry) const { return slots_[static_cast<std::size_t>(entry)].shape; }

private:
    static constexpr std::size_t kSlots = 1024;
    static constexpr std::size_t kProbes = 8;  // slots looked at from a format's own
    struct Slot {
        const char* key = nullptr;
        Shape shape;
    };
    std::unique_ptr<Slot[]> slots_;
};

// The records of some lines, in order. Not thread-safe: one thread fills
// it, then hands it over whole.
class LogRecords {
public:
    static constexpr std::size_t kLineLimit = 1023;  // longer lines are cut, as before

    void record(LogFormats& formats, const char* format, va_list args);
    bool empty() const { return bytes_.empty(); }
    std::size_t size() const { return bytes_.size(); }
    // Writes every line, each ending in '\n', then forgets them (the buffer
    // keeps its capacity).
    void writeTo(const LogFormats& formats, std::FILE* out);
    // Every line as text, each ending in '\n' (tests).
    std::string text(const LogFormats& formats) const;

private:
    void recordText(const char* format, va_list args);
    unsigned char* grow(std::size_t n);
    template <class F>
    void forEachLine(const LogFormats& formats, F&& line) const;

    std::vector<unsigned char> bytes_;
};

// Lines recorded on the engine thread, handed once per frame to a writer
// thread that formats and writes them.
class LogWriter {
public:
    LogWriter() = default;
    // Writes everything still recorded, then stops the thread.
    ~LogWriter();
    LogWriter(const LogWriter&) = delete;
    LogWriter& operator=(const LogWriter&) = delete;

    // Engine thread only.
    void record(const char* format, va_list args) { recording_.record(formats_, format, args); }
    // Gives the recorded lines to the writer thread, unless it is still busy
    // with the last ones (then they wait for the next call).
    void handOver(std::FILE* out);
    // Returns once every recorded line is written to `out` and flushed.
    void drain(std::FILE* out);

    // How often the writer thread looks for lines handed over.
    static constexpr std::chrono::milliseconds kWriterPeriod{5};

private:
    void run();

    LogFormats formats_;
    LogRecords recording_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    LogRecords writing_;  // owned by the writer thread while busy_
    std::FILE* out_ = nullptr;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace eng
