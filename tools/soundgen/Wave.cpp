// WAV writing and reading (RIFF, one "fmt " and one "data" chunk).
// Depends on Wave.h.
#include "Wave.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace soundgen {
namespace {

// Converts between float buffers and mono 16-bit WAV files, moving bytes by shifts so that the
// files are little-endian on any host. writeWav builds header and samples in one string before
// touching the disk. readWav accepts only that same fixed 44-byte header, so a change to the
// layout has to be made in both.
void put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xffff));
    put16(out, static_cast<uint16_t>(v >> 16));
}

uint32_t get32(const std::string& in, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        // Without the unsigned cast a byte of 0x80 or more could sign-extend and overwrite the
        // higher bits.
        v = (v << 8) | static_cast<unsigned char>(in[at + i]);
    }
    return v;
}

uint16_t get16(const std::string& in, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(in[at]) | (static_cast<unsigned char>(in[at + 1]) << 8));
}

int16_t toPcm(float v) {
    // Clamping first keeps the cast in range. The scale is symmetric: -1 gives -32767, and 0.5
    // gives 16384.
    float scaled = std::round(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    return static_cast<int16_t>(scaled);
}

}  // namespace

bool writeWav(const std::string& path, const Samples& samples) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out the first 8 bytes: one second has 88200 data bytes and stores
    // 88236.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kSampleRate);
    put32(out, kSampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (float v : samples) {
        put16(out, static_cast<uint16_t>(toPcm(v)));
    }
    std::ofstream file(path, std::ios::binary);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    // A failed open also ends here as false, since the write then does nothing.
    return static_cast<bool>(file);
}

bool readWav(const std::string& path, std::vector<int16_t>* out) {
    std::ifstream file(path, std::ios::binary);
    std::string in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The size check comes first because the fixed offsets read below need all 44 bytes.
    if (in.size() < 44 || in.compare(0, 4, "RIFF") != 0 || in.compare(8, 8, "WAVEfmt ") != 0) {
        return false;
    }
    if (get16(in, 20) != 1 || get16(in, 22) != 1 || get32(in, 24) != kSampleRate || get16(in, 34) != 16 ||
        in.compare(36, 4, "data") != 0) {
        return false;
    }
    const uint32_t bytes = get32(in, 40);
    // Rejects a file cut short; the sum is widened so that a huge size field does not wrap where
    // size_t has 64 bits.
    if (in.size() < 44 + static_cast<size_t>(bytes)) {
        return false;
    }
    out->resize(bytes / 2);
    for (size_t i = 0; i < out->size(); ++i) {
        (*out)[i] = static_cast<int16_t>(get16(in, 44 + 2 * i));
    }
    return true;
}

}  // namespace soundgen
