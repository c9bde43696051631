// Property lists: the XML plist format (dict, array, string, integer, real,
// true, false) used by sprite atlases and the static data file.
// Depends on TinyXML (inside the .cpp only) and AssetFiles.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/RefCounted.h"

namespace eng {

class PlistValue {
public:
    enum class Kind { String, Integer, Real, Bool, Dict, Array };

    PlistValue() = default;
    static PlistValue string(std::string s);
    static PlistValue integer(long long v);
    static PlistValue real(double v);
    static PlistValue boolean(bool v);
    static PlistValue dict();
    static PlistValue array();

    Kind kind() const { return kind_; }
    bool isDict() const { return kind_ == Kind::Dict; }

    // Numbers convert between each other; strings are parsed as numbers.
    std::string asString() const;
    long long asInteger() const;
    double asReal() const;
    bool asBool() const;

    // Dict access; null when absent or when this is not a dict.
    const PlistValue* find(const std::string& key) const;
    const std::map<std::string, PlistValue>& entries() const { return dict_; }
    std::map<std::string, PlistValue>& entries() { return dict_; }
    const std::vector<PlistValue>& items() const { return array_; }
    std::vector<PlistValue>& items() { return array_; }

private:
    Kind kind_ = Kind::String;
    std::string text_;
    long long integer_ = 0;
    double real_ = 0.0;
    bool bool_ = false;
    std::map<std::string, PlistValue> dict_;
    std::vector<PlistValue> array_;
};

// Parses plist text; nothing (and `error` set) when it is not a valid plist.
std::optional<PlistValue> parsePropertyList(const std::string& text, std::string* error = nullptr);
// Reads and parses an asset; nothing, with a log line, on failure.
std::optional<PlistValue> loadPropertyList(const std::string& assetName);

// A reference-counted dictionary of plist values with string lookup.
class Dictionary : public RefCounted {
public:
    // Null (with a log line) if the file is missing or its root is not a dict.
    static Dictionary* createFromAsset(const std::string& assetName);
    explicit Dictionary(PlistValue root);

    // The value as text; empty when the key is absent.
    std::string stringForKey(const std::string& key) const;
    const PlistValue& root() const { return root_; }

private:
    PlistValue root_;
};

}  // namespace eng
