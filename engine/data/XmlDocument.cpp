// XML documents on top of TinyXML.
#include "engine/data/XmlDocument.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "engine/data/AssetFiles.h"
#include "engine/data/XmlGuard.h"
#include "engine/system/Log.h"

namespace eng {

// Turns bytes into a TinyXML tree and hands out its elements and attributes as small values that
// pair a raw node pointer with a share in the tree. Bytes pass the guard, are padded and parsed,
// and only a tree with a root is kept. A missing child, sibling or attribute comes back as an
// empty handle, whose getters give empty text or 0 and whose steps give more empty handles, so
// lookups can be chained without checks.
XmlAttribute::XmlAttribute(std::shared_ptr<const TiXmlDocument> doc, const TiXmlAttribute* attribute)
    : doc_(attribute ? std::move(doc) : nullptr), attribute_(attribute) {}

std::string XmlAttribute::name() const { return attribute_ ? attribute_->Name() : ""; }
std::string XmlAttribute::value() const { return attribute_ ? attribute_->Value() : ""; }
int XmlAttribute::intValue() const {
    if (!attribute_) return 0;
    // Like atoi, but a number beyond the int range stops at its end instead of wrapping.
    const long long v = std::strtoll(attribute_->Value(), nullptr, 10);
    // "12px" gives 12 and "3000000000" gives 2147483647.
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}
double XmlAttribute::doubleValue() const { return attribute_ ? attribute_->DoubleValue() : 0.0; }

XmlAttribute XmlAttribute::next() const { return attribute_ ? XmlAttribute(doc_, attribute_->Next()) : XmlAttribute(); }

// A null element takes no share, so a walk that ran off the end keeps no tree in memory.
XmlElement::XmlElement(std::shared_ptr<const TiXmlDocument> doc, const TiXmlElement* element)
    : doc_(element ? std::move(doc) : nullptr), element_(element) {}

std::string XmlElement::name() const { return element_ ? element_->Value() : ""; }

std::string XmlElement::text() const {
    // GetText is null when the first child is not text, and std::string must not be built from
    // null.
    const char* t = element_ ? element_->GetText() : nullptr;
    return t ? t : "";
}

XmlElement XmlElement::firstChildElement() const {
    return element_ ? XmlElement(doc_, element_->FirstChildElement()) : XmlElement();
}

XmlElement XmlElement::nextSiblingElement() const {
    return element_ ? XmlElement(doc_, element_->NextSiblingElement()) : XmlElement();
}

XmlAttribute XmlElement::firstAttribute() const {
    return element_ ? XmlAttribute(doc_, element_->FirstAttribute()) : XmlAttribute();
}

XmlAttribute XmlElement::attribute(const std::string& name) const {
    for (XmlAttribute a = firstAttribute(); a; a = a.next()) {
        if (a.name() == name) return a;
    }
    return {};
}

bool XmlDocument::parse(const char* data, std::size_t length) {
    // Handles taken from the old tree stay usable, because they hold their own shares.
    doc_.reset();
    error_.clear();
    // The guard reads `length` bytes through the pointer, so a null pointer must come with length
    // 0.
    if (!data) length = 0;
    error_ = xmlRefusal(data, length);
    if (!error_.empty()) return false;
    const std::string text = paddedForParser(data, length);
    auto doc = std::make_shared<TiXmlDocument>();
    doc->Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (doc->Error()) {
        error_ = std::string(doc->ErrorDesc()) + " (line " + std::to_string(doc->ErrorRow()) + ", column " +
                 std::to_string(doc->ErrorCol()) + ")";
        return false;
    }
    if (!doc->RootElement()) {
        error_ = "no root element";
        return false;
    }
    // Stored only after every check, so a failed parse leaves root() empty.
    doc_ = std::move(doc);
    return true;
}

XmlElement XmlDocument::root() const { return doc_ ? XmlElement(doc_, doc_->RootElement()) : XmlElement(); }

bool loadXmlAsset(const std::string& assetName, XmlDocument& doc) {
    auto data = AssetFiles::read(assetName);
    if (!data) {
        // Parsing nothing drops whatever tree `doc` held, so the caller cannot mistake an earlier
        // document for this one.
        doc.parse(nullptr, 0);
        logWarning("XmlDocument: \"%s\" is missing or cannot be read", assetName.c_str());
        return false;
    }
    if (data->empty()) {
        doc.parse(nullptr, 0);
        logWarning("XmlDocument: \"%s\" is empty", assetName.c_str());
        return false;
    }
    if (!doc.parse(data->data(), data->size())) {
        logWarning("XmlDocument: \"%s\" is not well-formed XML: %s", assetName.c_str(), doc.errorText().c_str());
        return false;
    }
    return true;
}

}  // namespace eng
