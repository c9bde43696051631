// LogRecords: log lines kept as a reference to their format and their raw
// arguments, so that the engine thread only copies a few bytes per line;
// formatting them (exactly as printf would) and writing them happen later,
// on the log's writer thread. Depends on the C++ standard library only.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace eng {

// Every format seen so far, with the types of its arguments. Filled by the
// recording thread; an entry never changes once made, so records handed
// to another thread may refer to it by number.
class LogFormats {
public:
    static constexpr std::size_t kMaxArguments = 8;
    enum class Arg : std::uint8_t { Int, Long, LongLong, IntMax, Size, PtrDiff, Unsigned, UnsignedLong,
                                    UnsignedLongLong, UnsignedMax, Double, String, Pointer };  // 4 bits each
    // What recording needs of a format: its arguments' kinds.
    struct Shape {
        std::uint32_t args = 0;   // 4 bits an argument, the first lowest
        std::uint8_t count = 0;   // arguments, a '*' width or precision included
        bool recordable = false;  // false: %n, long double, too many arguments, ...
        Arg arg(std::size_t k) const { return static_cast<Arg>((args >> (4 * k)) & 15u); }
    };

    LogFormats();
    // The entry of `format`, or -1 when it cannot be recorded (the caller
    // then formats the line at once). A format in read-only memory (a
    // literal) is known by its address alone; any other is compared with
    // its copy, since its text may have changed. Inline: it runs per line.
    __attribute__((always_inline)) int find(const char* format) {
        const Slot& slot = slots_[home(format)];
        if (slot.key == format && slot.fixedText) return slot.entry;
        return findElsewhere(format);
    }
    Shape shape(int entry) const {
        const Slot& slot = slots_[static_cast<std::size_t>(entry)];
        return {slot.args, slot.count, slot.entry >= 0};
    }
    // The format's own copy of its text.
    const std::string& text(int entry) const { return texts_[static_cast<std::size_t>(entry)]; }

private:
    static constexpr std::size_t kSlots = 1024;
    static constexpr std::size_t kProbes = 8;  // slots looked at from a format's own
    // 16 bytes, four to a cache line. The text lives apart: a line touches its slot only.
    struct Slot {
        const char* key = nullptr;
        std::uint32_t args = 0;
        std::int16_t entry = -1;  // this slot's number, or -1 if the format cannot be recorded
        std::uint8_t count = 0;
        bool fixedText = false;   // the format lies in read-only memory
    };
    // Formats sit side by side in a program's read-only data, so slots by
    // address keep the formats of one source file in a few cache lines.
    static std::size_t home(const char* format) { return (reinterpret_cast<std::uintptr_t>(format) >> 4) % kSlots; }
    int findElsewhere(const char* format);
    int add(std::size_t at, const char* format);

    std::unique_ptr<Slot[]> slots_;
    std::unique_ptr<std::string[]> texts_;
};

// The records of some lines, in order. Not thread-safe: one thread fills
// it, then hands it over whole.
class LogRecords {
public:
    static constexpr std::size_t kLineLimit = 1023;  // longer lines are cut, as before

    // Inline, as it runs for every line of the engine thread.
    __attribute__((always_inline)) inline void record(LogFormats& formats, const char* format, va_list args);
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    // Writes every line, each ending in '\n', then forgets them (the buffer
    // keeps its capacity).
    void writeTo(const LogFormats& formats, std::FILE* out);
    // Every line as text, each ending in '\n' (tests).
    std::string text(const LogFormats& formats) const;

private:
    void recordText(const char* format, va_list args);
    // `at` (in the buffer or just past its end), moved if the buffer had to
    // grow so that `n` bytes fit from there.
    unsigned char* room(unsigned char* at, std::size_t n) {
        return static_cast<std::size_t>(capacity_ - (at - bytes_.get())) >= n ? at : moveToLarger(at, n);
    }
    unsigned char* moveToLarger(unsigned char* at, std::size_t n);
    unsigned char* end() { return bytes_.get() + size_; }
    template <class F>
    void forEachLine(const LogFormats& formats, F&& line) const;

    // Grown by doubling, never shrunk or zero-filled.
    std::unique_ptr<unsigned char[]> bytes_;
    std::size_t size_ = 0;
    std::ptrdiff_t capacity_ = 0;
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
    __attribute__((always_inline)) void record(const char* format, va_list args) {
        recording_.record(formats_, format, args);
    }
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

inline void LogRecords::record(LogFormats& formats, const char* format, va_list args) {
    const int entry = formats.find(format);
    if (entry < 0) {
        recordText(format, args);
        return;
    }
    const LogFormats::Shape shape = formats.shape(entry);
    // Room for the head and 8 bytes an argument; a string makes more room for itself.
    unsigned char* p = room(end(), 3 + 8u * shape.count);
    p[0] = 'F';
    const auto number = static_cast<std::uint16_t>(entry);
    std::memcpy(p + 1, &number, sizeof number);
    p += 3;
    // Every va_arg stays in this function: where va_list is a struct
    // (arm64), a helper would advance its own copy.
    using Arg = LogFormats::Arg;
    const auto put = [&p](auto value) {
        std::memcpy(p, &value, sizeof value);
        p += 8;
    };
    std::uint32_t kinds = shape.args;
    for (std::uint8_t k = 0; k < shape.count; ++k, kinds >>= 4) {
        switch (static_cast<Arg>(kinds & 15u)) {
            case Arg::Int: put(static_cast<std::int64_t>(va_arg(args, int))); break;
            case Arg::Long: put(static_cast<std::int64_t>(va_arg(args, long))); break;
            case Arg::LongLong: put(static_cast<std::int64_t>(va_arg(args, long long))); break;
            case Arg::IntMax: put(static_cast<std::int64_t>(va_arg(args, std::intmax_t))); break;
            case Arg::Size: put(static_cast<std::uint64_t>(va_arg(args, std::size_t))); break;
            case Arg::PtrDiff: put(static_cast<std::int64_t>(va_arg(args, std::ptrdiff_t))); break;
            case Arg::Unsigned: put(static_cast<std::uint64_t>(va_arg(args, unsigned))); break;
            case Arg::UnsignedLong: put(static_cast<std::uint64_t>(va_arg(args, unsigned long))); break;
            case Arg::UnsignedLongLong: put(static_cast<std::uint64_t>(va_arg(args, unsigned long long))); break;
            case Arg::UnsignedMax: put(static_cast<std::uint64_t>(va_arg(args, std::uintmax_t))); break;
            case Arg::Double: put(va_arg(args, double)); break;
            case Arg::Pointer: put(va_arg(args, void*)); break;
            case Arg::String: {
                // <null: u8> <length: u16> <bytes> instead of 8 bytes.
                const char* text = va_arg(args, const char*);
                const auto n = static_cast<std::uint16_t>(text ? std::min(std::strlen(text), kLineLimit) : 0);
                p = room(p, 3 + n + 8u * static_cast<std::size_t>(shape.count - k - 1));
                p[0] = text ? 0 : 1;
                std::memcpy(p + 1, &n, sizeof n);
                if (n) std::memcpy(p + 3, text, n);
                p += 3 + n;
                break;
            }
        }
    }
    size_ = static_cast<std::size_t>(p - bytes_.get());
}

}  // namespace eng
