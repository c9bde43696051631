// LogRecords: a line is stored as
//   'F' <format entry: u16> <arguments>   or   'T' <length: u16> <text>
// where each argument is 8 bytes (integers widened to 64 bits, doubles,
// pointers) or, for %s, <null: u8> <length: u16> <bytes>. The formats live
// in LogFormats, copied once, so a record never points at the caller's memory.
#include "engine/system/LogRecords.h"

#include "engine/system/ReadOnlyMemory.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace eng {
namespace {

using Arg = LogFormats::Arg;
static_assert(static_cast<int>(Arg::Pointer) < 16, "a kind takes 4 bits of a shape");

// One conversion of a format, from its '%' to just after its letter.
struct Conversion {
    const char* begin = nullptr;
    const char* end = nullptr;
    bool starWidth = false;
    bool starPrecision = false;
    // False for a conversion that records cannot hold, such as "%n", "%Lf" or "%ls"; shapeOf then
    // marks the whole format as not recordable.
    bool ok = false;
    Arg arg = Arg::Int;
};

// Picks the type the value must be cast back to before printf sees it. For z and t one kind serves
// both signs, as the width is the same and the conversion letter decides how the bits are shown.
Arg integerArg(std::string_view length, bool isSigned) {
    if (length == "l") return isSigned ? Arg::Long : Arg::UnsignedLong;
    if (length == "ll") return isSigned ? Arg::LongLong : Arg::UnsignedLongLong;
    if (length == "j") return isSigned ? Arg::IntMax : Arg::UnsignedMax;
    if (length == "z") return Arg::Size;
    if (length == "t") return Arg::PtrDiff;
    return isSigned ? Arg::Int : Arg::Unsigned;  // "", "h", "hh": passed as int
}

// Reads the conversion at `p` ('%' not followed by '%').
Conversion parseConversion(const char* p) {
    // Walks flags, width, precision, length and letter in printf's order. For "%-8.*ld" it passes
    // '-' and 8, notes the starred precision, takes "l" as the length and ends after 'd' with
    // Arg::Long.
    Conversion s;
    s.begin = p++;
    while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0' || *p == '\'') ++p;
    if (*p == '*') {
        s.starWidth = true;
        ++p;
    }
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            s.starPrecision = true;
            ++p;
        }
        while (*p >= '0' && *p <= '9') ++p;
    }
    const char* lengthAt = p;
    if (*p == 'h' || *p == 'l') p += p[1] == *p ? 2 : 1;
    else if (*p == 'j' || *p == 'z' || *p == 't') ++p;
    const std::string_view length(lengthAt, static_cast<std::size_t>(p - lengthAt));
    const char c = *p;
    // When the format stops in the middle of a conversion, end stays on the terminating zero, so
    // the next search does not run past the text.
    s.end = c ? p + 1 : p;
    if (c == 'd' || c == 'i') {
        s.ok = true;
        s.arg = integerArg(length, true);
    } else if (c == 'u' || c == 'x' || c == 'X' || c == 'o') {
        s.ok = true;
        s.arg = integerArg(length, false);
    } else if (c == 'c') {
        s.ok = length.empty();
        s.arg = Arg::Int;
    } else if (c && std::strchr("fFeEgGaA", c)) {
        // The test of c comes first because strchr also finds the terminating zero, which would
        // make a lone "%" look like a floating-point conversion. An "l" changes nothing for a
        // double.
        s.ok = length.empty() || length == "l";
        s.arg = Arg::Double;
    } else if (c == 's' || c == 'p') {
        s.ok = length.empty();
        s.arg = c == 's' ? Arg::String : Arg::Pointer;
    }
    return s;
}

// The next conversion at or after `p`; begin is null when there is none.
Conversion nextConversion(const char* p) {
    for (;;) {
        p = std::strchr(p, '%');
        if (!p) return {};
        if (p[1] != '%') return parseConversion(p);
        // "%%" is stepped over as a pair, so in "100%%d" the 'd' is plain text and not a
        // conversion.
        p += 2;
    }
}

LogFormats::Shape shapeOf(const std::string& format) {
    // Packs the argument kinds four bits each, the first in the lowest bits. Each '*' counts as an
    // int of its own before the value: "%*d of %s" gives Int, Int, String, a count of 3, with
    // kinds at bits 0, 4 and 8.
    LogFormats::Shape shape;
    shape.recordable = format.size() <= LogRecords::kLineLimit;
    auto add = [&shape](Arg a) {
        // Too many arguments make the format unrecordable rather than dropping some, as a reader
        // must know every value's place.
        if (shape.count == LogFormats::kMaxArguments) shape.recordable = false;
        else shape.args |= static_cast<std::uint32_t>(a) << (4 * shape.count++);
    };
    for (Conversion s = nextConversion(format.c_str()); shape.recordable && s.begin; s = nextConversion(s.end)) {
        if (!s.ok) shape.recordable = false;
        if (s.starWidth) add(Arg::Int);
        if (s.starPrecision) add(Arg::Int);
        add(s.arg);
    }
    return shape;
}

template <class T>
void put(unsigned char* at, T value) {
    // Copied bytewise because fields follow each other without padding: the length after a 'T'
    // sits at offset 1, which may be misaligned for its type.
    std::memcpy(at, &value, sizeof value);
}

// Reads records back in order.
class Reader {
public:
    // Only done() looks at the end. The values must be asked for in exactly the order and sizes in
    // which they were written, or all that follows is misread.
    Reader(const unsigned char* at, const unsigned char* end) : at_(at), end_(end) {}
    bool done() const { return at_ >= end_; }
    template <class T>
    T value() {
        T v;
        std::memcpy(&v, at_, sizeof v);
        at_ += sizeof v;
        return v;
    }
    std::string_view bytes() {
        // The view points into the record's own bytes, so it must be used before that block is
        // written to again or replaced.
        const auto n = value<std::uint16_t>();
        const char* p = reinterpret_cast<const char*>(at_);
        at_ += n;
        return {p, n};
    }

private:
    const unsigned char* at_;
    const unsigned char* end_;
};

// Appends printf of one conversion and its value.
template <class T>
void formatOne(std::string& line, const char* conversion, T value) {
    char out[LogRecords::kLineLimit + 1];
    const int n = std::snprintf(out, sizeof out, conversion, value);
    // snprintf returns the full length even when it cut the text, so the count is limited to what
    // the buffer really holds.
    if (n > 0) line.append(out, std::min(static_cast<std::size_t>(n), sizeof out - 1));
}

void formatValue(std::string& line, const char* conversion, Arg arg, Reader& in) {
    // Integers were widened to 64 bits in the record, and printf needs the exact type its
    // conversion names, so each kind is narrowed back here. Each case also moves the reader past
    // its value, which keeps the next one in step.
    switch (arg) {
        case Arg::Int: formatOne(line, conversion, static_cast<int>(in.value<std::int64_t>())); break;
        case Arg::Long: formatOne(line, conversion, static_cast<long>(in.value<std::int64_t>())); break;
        case Arg::LongLong: formatOne(line, conversion, static_cast<long long>(in.value<std::int64_t>())); break;
        case Arg::IntMax: formatOne(line, conversion, static_cast<std::intmax_t>(in.value<std::int64_t>())); break;
        case Arg::Size: formatOne(line, conversion, static_cast<std::size_t>(in.value<std::uint64_t>())); break;
        case Arg::PtrDiff: formatOne(line, conversion, static_cast<std::ptrdiff_t>(in.value<std::int64_t>())); break;
        case Arg::Unsigned: formatOne(line, conversion, static_cast<unsigned>(in.value<std::uint64_t>())); break;
        case Arg::UnsignedLong: formatOne(line, conversion, static_cast<unsigned long>(in.value<std::uint64_t>())); break;
        case Arg::UnsignedLongLong:
            formatOne(line, conversion, static_cast<unsigned long long>(in.value<std::uint64_t>()));
            break;
        case Arg::UnsignedMax: formatOne(line, conversion, static_cast<std::uintmax_t>(in.value<std::uint64_t>())); break;
        case Arg::Double: formatOne(line, conversion, in.value<double>()); break;
        case Arg::Pointer: formatOne(line, conversion, in.value<void*>()); break;
        case Arg::String: {
            const bool null = in.value<std::uint8_t>() != 0;
            // The length and bytes are read even for a null string, to move the reader on; the
            // copy adds the terminating zero that "%s" needs.
            const std::string text(in.bytes());
            formatOne(line, conversion, null ? static_cast<const char*>(nullptr) : text.c_str());
            break;
        }
    }
}

// The line of one 'F' record.
void formatRecord(LogFormats::Shape shape, const std::string& text, Reader& in, std::string& line) {
    // Alternates between literal text and conversions, using the same parser as shapeOf, so both
    // count arguments alike. k is the argument's index in the shape; a '*' uses one up before the
    // value does.
    const char* p = text.c_str();
    std::size_t k = 0;
    for (Conversion s = nextConversion(p);; s = nextConversion(p)) {
        const char* literalEnd = s.begin ? s.begin : text.c_str() + text.size();
        for (const char* q = p; q < literalEnd; ++q) {
            line.push_back(*q);
            // Only the first of two percent signs is kept, as printf would do.
            if (q[0] == '%' && q[1] == '%') ++q;
        }
        if (!s.begin) break;
        // The conversion's text, each '*' replaced by its argument.
        char conversion[64];
        std::size_t n = 0;
        // Stops with 24 bytes to spare, enough for the longest 64-bit number (20 characters) and
        // its terminating zero.
        for (const char* q = s.begin; q != s.end && n < sizeof conversion - 24; ++q) {
            if (*q != '*') {
                conversion[n++] = *q;
                continue;
            }
            ++k;
            // With 5 and 42 recorded for "%-*d", the 5 is written into the text to make "%-5d",
            // and the 42 is then formatted with that.
            const int written = std::snprintf(conversion + n, 24, "%lld", static_cast<long long>(in.value<std::int64_t>()));
            n += static_cast<std::size_t>(std::max(written, 0));
        }
        conversion[n] = '\0';
        formatValue(line, conversion, shape.arg(k++), in);
        p = s.end;
    }
    // Text records are cut to the same limit, so a line has the same greatest length whichever way
    // it was stored.
    if (line.size() > LogRecords::kLineLimit) line.resize(LogRecords::kLineLimit);
}

}  // namespace

LogFormats::LogFormats() : slots_(new Slot[kSlots]), texts_(new std::string[kSlots]) {}

// Finds a format by its address, trying up to kProbes slots from its home and wrapping round at
// the end of the table. The first empty slot takes the format in; -1 means there is no entry to
// record with.
int LogFormats::findElsewhere(const char* format) {
    const std::size_t start = home(format);
    for (std::size_t probe = 0; probe < kProbes; ++probe) {
        const std::size_t at = (start + probe) % kSlots;
        const Slot& slot = slots_[at];
        if (!slot.key) return add(at, format);
        if (slot.key != format) continue;  // another format's slot
        // Text in read-only memory cannot change under its address, so no comparison is needed;
        // other formats are compared below on every look-up.
        if (slot.fixedText) return slot.entry;
        const std::string& text = texts_[at];
        // One byte more than the text is compared, to include its terminating zero: a stored "ab"
        // would otherwise match a new "abc".
        if (std::strncmp(format, text.c_str(), text.size() + 1) != 0) {
            return -1;  // this address now holds another text: formatted at once
        }
        return slot.entry;
    }
    return -1;  // the neighbourhood is full: formatted at once
}

int LogFormats::add(std::size_t at, const char* format) {
    Slot& slot = slots_[at];
    // Copied first, since the shape is worked out from the copy and later look-ups compare against
    // it.
    texts_[at] = format;
    const Shape shape = shapeOf(texts_[at]);
    slot.args = shape.args;
    slot.count = shape.count;
    slot.fixedText = inReadOnlyMemory(format, texts_[at].size() + 1);
    // A format that cannot be recorded still takes a slot, with entry -1, so it is parsed once and
    // later look-ups get the same refusal.
    slot.entry = shape.recordable ? static_cast<std::int16_t>(at) : std::int16_t{-1};
    slot.key = format;
    return slot.entry;
}

unsigned char* LogRecords::moveToLarger(unsigned char* at, std::size_t n) {
    // The place is kept as an offset, because the pointer dies with the old block; the caller must
    // go on with the returned one. The size at least doubles: 4090 bytes used of 4096 and 20 more
    // needed gives 8192, not 4110.
    const auto used = static_cast<std::size_t>(at - bytes_.get());
    const std::size_t capacity = std::max<std::size_t>({used + n, 2 * static_cast<std::size_t>(capacity_), 4096});
    std::unique_ptr<unsigned char[]> larger(new unsigned char[capacity]);
    // Skipped at first use, when there is no old block to copy from.
    if (used) std::memcpy(larger.get(), bytes_.get(), used);
    bytes_ = std::move(larger);
    capacity_ = static_cast<std::ptrdiff_t>(capacity);
    return bytes_.get() + used;
}

void LogRecords::recordText(const char* format, va_list args) {
    char line[kLineLimit + 1];
    const int n = std::vsnprintf(line, sizeof line, format, args);
    if (n < 0) return;
    const auto length = static_cast<std::uint16_t>(std::min(static_cast<std::size_t>(n), kLineLimit));
    // One byte for the kind, two for the length, then the text without its terminating zero:
    // "hello" takes 8 bytes.
    unsigned char* p = room(end(), 1 + sizeof length + length);
    p[0] = 'T';
    put(p + 1, length);
    std::memcpy(p + 1 + sizeof length, line, length);
    // Moved on last, when the record is complete, so the size always ends on a whole record.
    size_ = static_cast<std::size_t>(p + 1 + sizeof length + length - bytes_.get());
}

template <class F>
void LogRecords::forEachLine(const LogFormats& formats, F&& lineDone) const {
    // Rebuilds the lines in the order they were recorded, reusing one string, so a callback that
    // wants to keep a line must copy it.
    Reader in(bytes_.get(), bytes_.get() + size_);
    std::string line;
    while (!in.done()) {
        line.clear();
        if (in.value<char>() == 'T') line.assign(in.bytes());
        else {
            const int entry = in.value<std::uint16_t>();
            formatRecord(formats.shape(entry), formats.text(entry), in, line);
        }
        line.push_back('\n');
        lineDone(line);
    }
}

void LogRecords::writeTo(const LogFormats& formats, std::FILE* out) {
    forEachLine(formats, [out](const std::string& line) { std::fwrite(line.data(), 1, line.size(), out); });
    // Empties the records but keeps their block, so the next lines need no new memory.
    size_ = 0;
}

std::string LogRecords::text(const LogFormats& formats) const {
    std::string all;
    // The records stay as they are; unlike writeTo, this can be repeated.
    forEachLine(formats, [&all](const std::string& line) { all += line; });
    return all;
}

LogWriter::~LogWriter() {
    {
        std::unique_lock lock(mutex_);
        wake_.notify_all();
        // The batch already handed over has to reach the file before the remaining lines are
        // written below, or they would be out of order.
        idle_.wait(lock, [this] { return !busy_; });
        stopping_ = true;
    }
    wake_.notify_all();
    // Joined outside the lock, because the thread needs the mutex to see stopping_ and leave. It
    // is not joinable if nothing was ever handed over.
    if (thread_.joinable()) thread_.join();
    if (out_ && !recording_.empty()) {
        recording_.writeTo(formats_, out_);
        std::fflush(out_);
    }
}

void LogWriter::handOver(std::FILE* out) {
    // No wake-up call: the writer looks every kWriterPeriod, so a frame pays
    // for a lock and a swap only, never for a system call.
    std::lock_guard lock(mutex_);
    out_ = out;
    // While busy_ is set, writing_ belongs to the writer thread. New lines then stay in recording_
    // and go with a later call, so a slow disk delays them but does not hold up the caller.
    if (busy_ || recording_.empty()) return;
    // writing_ is empty by now, so the swap gives the recording side an empty set that still has
    // its memory.
    std::swap(recording_, writing_);
    busy_ = true;
    // Started with the first lines; the new thread waits for the mutex until this call returns.
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
}

void LogWriter::drain(std::FILE* out) {
    std::unique_lock lock(mutex_);
    // Wakes the writer at once instead of leaving a waiting batch until its next look.
    wake_.notify_all();
    idle_.wait(lock, [this] { return !busy_; });
    // The older batch is out by now, so writing the rest here keeps the order. The lock stays
    // held, which keeps a handOver on another thread from swapping the records meanwhile.
    recording_.writeTo(formats_, out);
    std::fflush(out);
}

void LogWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait_for(lock, kWriterPeriod, [this] { return stopping_ || busy_; });
        if (!busy_) {
            // Checked only when no batch is waiting, so a stop never drops lines that were handed
            // over.
            if (stopping_) return;
            continue;
        }
        // Copied under the lock, as handOver may set another stream while this batch is being
        // written.
        std::FILE* out = out_;
        // The slow part runs unlocked, so the caller can go on handing over; busy_ keeps writing_
        // untouched until it is cleared below.
        lock.unlock();
        writing_.writeTo(formats_, out);
        std::fflush(out);
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
}

}  // namespace eng
