// XML guard: a single pass over the bytes that tracks element depth.
#include "engine/data/XmlGuard.h"

#include <cctype>
#include <string_view>

namespace eng {
namespace {

constexpr std::size_t kPadding = 8;

// Where the parser would start an element: '<' then a letter, '_' or any byte from 127.
bool opensElement(unsigned char next) { return next >= 127 || next == '_' || std::isalpha(next) != 0; }

// The position just after `end`, searched from `from`; the end of the text when absent.
std::size_t after(std::string_view text, std::size_t from, std::string_view end) {
    const std::size_t at = text.find(end, from);
    return at == std::string_view::npos ? text.size() : at + end.size();
}

// Scans an element's start tag from just after its '<'; quoted values may hold '>' or '/'.
// Returns the position after the tag and whether it closed itself with "/>".
std::size_t skipStartTag(std::string_view text, std::size_t at, bool& selfClosing) {
    char last = '\0';
    while (at < text.size()) {
        const char c = text[at];
        if (c == '"' || c == '\'') {
            at = after(text, at + 1, std::string_view(&c, 1));
            last = c;
            continue;
        }
        ++at;
        if (c == '>') {
            selfClosing = last == '/';
            return at;
        }
        last = c;
    }
    selfClosing = false;
    return at;
}

// The length of the well-formed UTF-8 sequence at `p` (no NUL, no
// surrogates, no overlong forms), or 0.
std::size_t sequenceLength(const unsigned char* p, std::size_t available) {
    const unsigned char lead = p[0];
    if (lead >= 0x01 && lead <= 0x7f) return 1;
    std::size_t size = 0;
    unsigned char low = 0x80;  // the range of the second byte
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        size = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        size = 3;
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        size = 4;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    }
    if (size == 0 || size > available) return 0;
    if (p[1] < low || p[1] > high) return 0;
    for (std::size_t i = 2; i < size; ++i) {
        if (p[i] < 0x80 || p[i] > 0xbf) return 0;
    }
    return size;
}

}  // namespace

std::string xmlRefusal(const char* data, std::size_t length) {
    const std::size_t valid = validUtf8Prefix(data, length);
    if (valid < length) return "it is not UTF-8 text (byte " + std::to_string(valid) + ")";
    if (nestsDeeperThan(data, length, kMaxXmlDepth)) {
        return "its elements nest deeper than " + std::to_string(kMaxXmlDepth);
    }
    return {};
}

bool nestsDeeperThan(const char* data, std::size_t length, int limit) {
    const std::string_view text(data ? data : "", data ? length : 0);
    int depth = 0;
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = text.substr(at);
        if (rest.starts_with("<!--")) {
            at = after(text, at + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            at = after(text, at + 9, "]]>");
        } else if (rest.starts_with("</")) {
            if (depth > 0) --depth;
            at = after(text, at + 2, ">");
        } else if (rest.size() > 1 && opensElement(static_cast<unsigned char>(rest[1]))) {
            if (++depth > limit) return true;
            bool selfClosing = false;
            at = skipStartTag(text, at + 1, selfClosing);
            if (selfClosing) --depth;
        } else {
            at = after(text, at + 1, ">");  // declarations, DTDs, processing instructions
        }
    }
    return false;
}

std::size_t validUtf8Prefix(const char* data, std::size_t length) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    std::size_t at = 0;
    while (at < length) {
        const std::size_t size = sequenceLength(bytes + at, length - at);
        if (size == 0) return at;
        at += size;
    }
    return length;
}

std::string paddedForParser(const char* data, std::size_t length) {
    std::string text(data ? data : "", data ? length : 0);
    text.append(kPadding, '\0');
    return text;
}

}  // namespace eng
