// Deep nesting and broken UTF-8 never reach the parser's recursion or let it
// read past the text: both XML readers refuse them with a reason.
#include "engine/data/XmlGuard.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/PropertyList.h"
#include "engine/data/XmlDocument.h"

using namespace eng;

namespace {

std::string nested(const std::string& open, const std::string& close, int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

std::string nestedPlist(int depth) {
    return "<plist>" + nested("<dict><key>k</key>", "</dict>", depth - 2).insert(18 * (depth - 2), "<dict/>") +
           "</plist>";
}

bool parses(const std::string& text) {
    XmlDocument doc;
    return doc.parse(text.data(), text.size());
}

TEST(XmlGuard, DepthIsCountedAsTheParserWouldWalkIt) {
    const struct {
        std::string text;
        int depth;  // the deepest nesting the parser could reach
    } cases[] = {
        {"<a/>", 1},
        {"<a><b/><b/><b/></a>", 2},
        {nested("<a>", "</a>", 5), 5},
        {"<a><!-- <b><b><b> --></a>", 1},
        {"<a><![CDATA[<b><b><b>]]></a>", 1},
        {"<?xml version=\"1.0\"?><!DOCTYPE x><a></a>", 1},
        {"<a x=\"/>\"><b x='>'><c/></b></a>", 3},  // quoted values hide neither an open nor a close
        {"</b></b><a><a></a></a>", 2},             // stray end tags never count below zero
        {"<_a><\xC3\xA9><b>", 3},                  // names may start with '_' or any non-ASCII byte
        {"<a><1><-><b>", 2},                       // '<' before a digit or sign opens nothing
        {"<a><b", 2},                              // an unfinished tag still counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(nestsDeeperThan(c.text.data(), c.text.size(), c.depth));
        EXPECT_TRUE(nestsDeeperThan(c.text.data(), c.text.size(), c.depth - 1));
    }
}

TEST(XmlGuard, BothReadersTakeTheLimitAndRefuseOneMore) {
    EXPECT_TRUE(parses(nested("<a>", "</a>", kMaxXmlDepth)));
    EXPECT_TRUE(parsePropertyList(nestedPlist(kMaxXmlDepth)).has_value());

    XmlDocument doc;
    const std::string deeper = nested("<a>", "</a>", kMaxXmlDepth + 1);
    EXPECT_FALSE(doc.parse(deeper.data(), deeper.size()));
    EXPECT_EQ(doc.errorText(), "its elements nest deeper than 64");
    std::string error;
    EXPECT_FALSE(parsePropertyList(nestedPlist(kMaxXmlDepth + 1), &error).has_value());
    EXPECT_EQ(error, "its elements nest deeper than 64");
}

// Once these overflowed the stack: a 340 KB plist of nested dictionaries, and
// as deep a nest of elements, unclosed as a cut-short file would leave it.
TEST(XmlGuard, RegressionDeepFilesAreRefusedBeforeAnyRecursion) {
    std::string error;
    const std::string dicts = nestedPlist(18000);
    ASSERT_GT(dicts.size(), 340'000u);
    EXPECT_FALSE(parsePropertyList(dicts, &error).has_value());
    EXPECT_NE(error.find("nest deeper"), std::string::npos) << error;

    std::string unclosed;
    for (int i = 0; i < 100000; ++i) unclosed += "<a>";
    EXPECT_FALSE(parses(unclosed));
    EXPECT_FALSE(parsePropertyList("<plist>" + unclosed).has_value());
}

TEST(XmlGuard, TextMustBeUtf8WithoutNul) {
    const struct {
        std::string bytes;
        std::size_t valid;
    } cases[] = {
        {"plain", 5},
        {"caf\xC3\xA9", 5},
        {"\xE5\x8A\xA0\xE6\xB2\xB9", 6},
        {"\xF0\x9F\x8E\xB2!", 5},
        {"<a>\xE5", 3},  // a file ending inside a sequence
        {"<a>\xF0\x9F\x8E", 3},
        {"ab\xC3<c>", 2},             // a lead byte whose sequence is cut by '<'
        {"\xC0\xAF", 0},              // overlong
        {"\xED\xA0\x80", 0},          // surrogate
        {"\xF4\x90\x80\x80", 0},      // beyond U+10FFFF
        {"\xBF", 0},                  // a lone continuation byte
        {std::string("a\0b", 3), 1},  // NUL
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(validUtf8Prefix(c.bytes.data(), c.bytes.size()), c.valid);
    }
}

// The parser stepped over the final NUL when the text ended inside a
// multi-byte sequence and read on past the buffer.
TEST(XmlGuard, RegressionTextEndingInsideASequenceIsRefused) {
    for (const std::string& text : {std::string("<a>\xE5"), std::string("<a x=\"\xF0\x9F"), std::string("<\xC3")}) {
        SCOPED_TRACE(text);
        XmlDocument doc;
        EXPECT_FALSE(doc.parse(text.data(), text.size()));
        EXPECT_EQ(doc.errorText().rfind("it is not UTF-8 text (byte ", 0), 0u) << doc.errorText();
        EXPECT_FALSE(parsePropertyList("<plist><string>" + text).has_value());
    }
    const std::string padded = paddedForParser("ab", 2);
    EXPECT_EQ(padded.size(), 10u);
    EXPECT_EQ(padded.find_first_not_of('\0', 2), std::string::npos);
}

TEST(XmlGuard, RegressionHugeIntegersStopAtTheIntRange) {
    XmlDocument doc;
    const std::string text = R"(<a big="99999999999" small="-99999999999" min="-2147483648" max="2147483647"/>)";
    ASSERT_TRUE(doc.parse(text.data(), text.size()));
    EXPECT_EQ(doc.root().attribute("big").intValue(), 2147483647);
    EXPECT_EQ(doc.root().attribute("small").intValue(), -2147483647 - 1);
    EXPECT_EQ(doc.root().attribute("min").intValue(), -2147483647 - 1);
    EXPECT_EQ(doc.root().attribute("max").intValue(), 2147483647);
}

}  // namespace
