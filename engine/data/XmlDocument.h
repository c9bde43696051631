// XML documents: a parsed document and cheap handles to its elements and
// attributes, so game code never sees the parser. Every handle shares
// ownership of its document, so none can outlive the tree it points into.
// Depends on TinyXML (inside the .cpp only) and AssetFiles.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class TiXmlDocument;
class TiXmlElement;
class TiXmlAttribute;

namespace eng {

class XmlAttribute {
public:
    XmlAttribute() = default;
    explicit operator bool() const { return attribute_ != nullptr; }

    std::string name() const;
    // The text with entities decoded.
    std::string value() const;
    // The leading decimal number of the text, 0 when there is none; numbers
    // beyond the int range give INT_MIN or INT_MAX.
    int intValue() const;
    double doubleValue() const;
    XmlAttribute next() const;

private:
    friend class XmlElement;
    XmlAttribute(std::shared_ptr<const TiXmlDocument> doc, const TiXmlAttribute* attribute);

    std::shared_ptr<const TiXmlDocument> doc_;
    const TiXmlAttribute* attribute_ = nullptr;
};

class XmlElement {
public:
    XmlElement() = default;
    explicit operator bool() const { return element_ != nullptr; }

    std::string name() const;
    // The element's first text child; empty when there is none.
    std::string text() const;
    XmlElement firstChildElement() const;
    XmlElement nextSiblingElement() const;
    XmlAttribute firstAttribute() const;
    // The attribute with exactly this name; empty when absent.
    XmlAttribute attribute(const std::string& name) const;

private:
    friend class XmlDocument;
    XmlElement(std::shared_ptr<const TiXmlDocument> doc, const TiXmlElement* element);

    std::shared_ptr<const TiXmlDocument> doc_;
    const TiXmlElement* element_ = nullptr;
};

class XmlDocument {
public:
    // Parses exactly `length` bytes as UTF-8 text. False (with errorText set)
    // when they are empty, not UTF-8, nested deeper than kMaxXmlDepth or not
    // well-formed; the old tree is dropped either way.
    bool parse(const char* data, std::size_t length);
    std::string errorText() const { return error_; }
    // Empty until a parse succeeds.
    XmlElement root() const;

private:
    std::shared_ptr<const TiXmlDocument> doc_;
    std::string error_;
};

// Reads an asset and parses it; false, with a log line naming the file, when
// it is missing, empty or not well-formed.
bool loadXmlAsset(const std::string& assetName, XmlDocument& doc);

}  // namespace eng
