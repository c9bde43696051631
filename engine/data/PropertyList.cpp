// Property lists: XML plists read with TinyXML into PlistValue trees.
// Depends on TinyXML, AssetFiles and the log.
#include "engine/data/PropertyList.h"

#include <tinyxml.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/data/AssetFiles.h"
#include "engine/data/RealText.h"
#include "engine/data/XmlGuard.h"
#include "engine/system/Log.h"

namespace eng {
namespace {

// strtoll/strtod over the whole text (surrounding blanks allowed).
bool parseInteger(const std::string& text, long long& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    out = std::strtoll(begin, &end, 10);
    // end still at the start means no digits were found. Text such as "42 " passes the checks
    // below, while "42px" and "4.5" fail because something other than blanks is left over.
    if (end == begin || errno == ERANGE) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    return *end == '\0';
}

bool parseReal(const std::string& text, double& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // Unlike parseInteger, this has no range check: "1e999" is accepted as infinity, which
    // toInteger clamps later.
    out = std::strtod(begin, &end);
    if (end == begin) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    return *end == '\0';
}

// Casting an out-of-range double to an integer is undefined; clamp first.
long long toInteger(double v) {
    // NaN compares false with both limits below and would otherwise reach the cast.
    if (std::isnan(v)) return 0;
    // Just under 2^63 (about 9.223e18), so what passes both tests fits a long long. Values from
    // here up to 2^63 also become the maximum. The cast drops the fraction: -2.7 gives -2.
    constexpr double kMax = 9.2e18;
    if (v >= kMax) return std::numeric_limits<long long>::max();
    if (v <= -kMax) return std::numeric_limits<long long>::min();
    return static_cast<long long>(v);
}

std::string textOf(const TiXmlElement& e) {
    // GetText gives null for an element without text, so <string></string> becomes an empty string
    // and an empty <integer> is refused as a bad number.
    const char* t = e.GetText();
    return t ? std::string(t) : std::string();
}

// Reads one element into a value, with dict and array calling back into value for their children.
// A failure at any depth passes up as nothing and discards the whole tree, while error_ keeps the
// message. Use a new reader for each document, since error_ is never cleared.
class PlistReader {
public:
    std::optional<PlistValue> value(const TiXmlElement& e) {
        const std::string tag = e.ValueStr();
        if (tag == "string") return PlistValue::string(textOf(e));
        if (tag == "integer") return integer(e);
        if (tag == "real") return real(e);
        if (tag == "true") return PlistValue::boolean(true);
        if (tag == "false") return PlistValue::boolean(false);
        if (tag == "dict") return dict(e);
        if (tag == "array") return array(e);
        return fail(e, "unknown element <" + tag + ">");
    }

    const std::string& error() const { return error_; }

private:
    std::optional<PlistValue> integer(const TiXmlElement& e) {
        long long v = 0;
        if (!parseInteger(textOf(e), v)) return fail(e, "bad integer \"" + textOf(e) + "\"");
        return PlistValue::integer(v);
    }

    std::optional<PlistValue> real(const TiXmlElement& e) {
        double v = 0;
        if (!parseReal(textOf(e), v)) return fail(e, "bad real \"" + textOf(e) + "\"");
        return PlistValue::real(v);
    }

    std::optional<PlistValue> dict(const TiXmlElement& e) {
        PlistValue result = PlistValue::dict();
        // Children come in pairs. For <key>a</key><integer>1</integer><key>b</key>, the body takes
        // a and its value together, sets key to the value, and the loop step then moves on to b.
        for (const TiXmlElement* key = e.FirstChildElement(); key; key = key->NextSiblingElement()) {
            if (key->ValueStr() != "key") return fail(*key, "expected <key>, found <" + key->ValueStr() + ">");
            const TiXmlElement* item = key->NextSiblingElement();
            if (!item) return fail(*key, "key \"" + textOf(*key) + "\" has no value");
            auto v = value(*item);
            if (!v) return std::nullopt;
            // A repeated key replaces the earlier value, so the last one in the file wins.
            result.entries()[textOf(*key)] = std::move(*v);
            key = item;
        }
        return result;
    }

    std::optional<PlistValue> array(const TiXmlElement& e) {
        PlistValue result = PlistValue::array();
        for (const TiXmlElement* item = e.FirstChildElement(); item; item = item->NextSiblingElement()) {
            auto v = value(*item);
            // One bad item fails the whole array; skipping it would shift the positions of those
            // after it.
            if (!v) return std::nullopt;
            result.items().push_back(std::move(*v));
        }
        return result;
    }

    // Returning nullopt_t lets each caller write "return fail(...)" whatever its optional holds.
    // Only the first message is kept, with the row where the trouble began.
    std::nullopt_t fail(const TiXmlElement& at, const std::string& what) {
        if (error_.empty()) error_ = "line " + std::to_string(at.Row()) + ": " + what;
        return std::nullopt;
    }

    std::string error_;
};

// Strings keep their spaces; TinyXML's switch is global, so it is put back.
class KeepWhiteSpace {
public:
    // The old setting is saved before the switch changes, and the destructor puts it back however
    // the scope is left. Copying is deleted because a copy would restore it a second time.
    KeepWhiteSpace() : was_(TiXmlBase::IsWhiteSpaceCondensed()) { TiXmlBase::SetCondenseWhiteSpace(false); }
    ~KeepWhiteSpace() { TiXmlBase::SetCondenseWhiteSpace(was_); }
    KeepWhiteSpace(const KeepWhiteSpace&) = delete;
    KeepWhiteSpace& operator=(const KeepWhiteSpace&) = delete;

private:
    bool was_;
};

}  // namespace

// This and the factories below set the kind and at most the one field that belongs to it. The
// other fields keep their defaults, and the readers pick the field by kind_.
PlistValue PlistValue::string(std::string s) {
    PlistValue v;
    v.kind_ = Kind::String;
    v.text_ = std::move(s);
    return v;
}

PlistValue PlistValue::integer(long long value) {
    PlistValue v;
    v.kind_ = Kind::Integer;
    v.integer_ = value;
    return v;
}

PlistValue PlistValue::real(double value) {
    PlistValue v;
    v.kind_ = Kind::Real;
    v.real_ = value;
    return v;
}

PlistValue PlistValue::boolean(bool value) {
    PlistValue v;
    v.kind_ = Kind::Bool;
    v.bool_ = value;
    return v;
}

PlistValue PlistValue::dict() {
    PlistValue v;
    v.kind_ = Kind::Dict;
    return v;
}

PlistValue PlistValue::array() {
    PlistValue v;
    v.kind_ = Kind::Array;
    return v;
}

// A dict or array has no text form and gives an empty string. Integer 5 gives "5", and a true
// gives "true".
std::string PlistValue::asString() const {
    switch (kind_) {
        case Kind::String: return text_;
        case Kind::Integer: return std::to_string(integer_);
        case Kind::Real: return realText(real_);
        case Kind::Bool: return bool_ ? "true" : "false";
        default: return {};
    }
}

long long PlistValue::asInteger() const {
    switch (kind_) {
        case Kind::String: {
            long long i = 0;
            // Whole numbers are tried first because a double cannot hold every integer above 2^53.
            // "12.7" fails here and becomes 12 by way of parseReal; a number too long for long
            // long also goes that way and is clamped.
            if (parseInteger(text_, i)) return i;
            double r = 0;
            return parseReal(text_, r) ? toInteger(r) : 0;
        }
        case Kind::Integer: return integer_;
        case Kind::Real: return toInteger(real_);
        case Kind::Bool: return bool_ ? 1 : 0;
        default: return 0;
    }
}

double PlistValue::asReal() const {
    switch (kind_) {
        case Kind::String: {
            double r = 0;
            // Text that is not a number reads as 0, the same as a real zero.
            return parseReal(text_, r) ? r : 0.0;
        }
        case Kind::Integer: return static_cast<double>(integer_);
        case Kind::Real: return real_;
        case Kind::Bool: return bool_ ? 1.0 : 0.0;
        default: return 0.0;
    }
}

bool PlistValue::asBool() const {
    switch (kind_) {
        // The words are case-sensitive. Other text counts as true only if it is a nonzero number:
        // "1" is true, while "no", "YES" and "0" are false.
        case Kind::String: return text_ == "true" || text_ == "yes" || asReal() != 0.0;
        case Kind::Integer: return integer_ != 0;
        case Kind::Real: return real_ != 0.0;
        case Kind::Bool: return bool_;
        default: return false;
    }
}

const PlistValue* PlistValue::find(const std::string& key) const {
    if (kind_ != Kind::Dict) return nullptr;
    auto it = dict_.find(key);
    // The pointer leads into this value's own map: it stays good while other keys are added, but
    // not after this value is destroyed or the entry erased.
    return it == dict_.end() ? nullptr : &it->second;
}

std::optional<PlistValue> parsePropertyList(const std::string& text, std::string* error) {
    auto failed = [error](const std::string& why) -> std::optional<PlistValue> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Runs before TinyXML sees the text; a non-empty result is the reason for refusing it.
    const std::string refusal = xmlRefusal(text.data(), text.size());
    if (!refusal.empty()) return failed(refusal);
    TiXmlDocument doc;
    {
        // The inner block ends right after Parse, so the global switch is changed for that one
        // call only.
        KeepWhiteSpace keep;
        // The padded copy is a temporary that lives until Parse returns. That is enough, because
        // the document's nodes hold their own strings.
        doc.Parse(paddedForParser(text.data(), text.size()).c_str(), nullptr, TIXML_ENCODING_UTF8);
    }
    if (doc.Error()) {
        return failed("line " + std::to_string(doc.ErrorRow()) + ": " + doc.ErrorDesc());
    }
    const TiXmlElement* root = doc.RootElement();
    if (!root || root->ValueStr() != "plist") return failed("the root element is not <plist>");
    // Only the first element inside <plist> is read; later ones are ignored.
    const TiXmlElement* top = root->FirstChildElement();
    if (!top) return failed("<plist> holds no value");
    PlistReader reader;
    auto value = reader.value(*top);
    if (!value) return failed(reader.error());
    return value;
}

std::optional<PlistValue> loadPropertyList(const std::string& assetName) {
    auto text = AssetFiles::readText(assetName);
    if (!text) {
        // readText has already logged the cause, so an unreadable file leaves two lines: one from
        // AssetFiles and this one.
        logWarning("PropertyList: cannot read \"%s\"", assetName.c_str());
        return std::nullopt;
    }
    std::string error;
    auto value = parsePropertyList(*text, &error);
    if (!value) logWarning("PropertyList: \"%s\" is not a valid plist (%s)", assetName.c_str(), error.c_str());
    return value;
}

Dictionary* Dictionary::createFromAsset(const std::string& assetName) {
    auto value = loadPropertyList(assetName);
    if (!value) return nullptr;
    // A plist may validly have an array or a plain value at its root, but key lookup works only on
    // a dict.
    if (!value->isDict()) {
        logWarning("Dictionary: the root of \"%s\" is not a dict", assetName.c_str());
        return nullptr;
    }
    return autoreleased(new Dictionary(std::move(*value)));
}

// Takes any value without checking. If it is not a dict, find gives null and stringForKey returns
// empty text for every key.
Dictionary::Dictionary(PlistValue root) : root_(std::move(root)) {}

std::string Dictionary::stringForKey(const std::string& key) const {
    const PlistValue* v = root_.find(key);
    // An absent key and an empty string look alike here; root().find tells them apart.
    return v ? v->asString() : std::string();
}

}  // namespace eng
