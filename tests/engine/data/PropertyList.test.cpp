/*
 * Checks the property list reader from raw text up to the Dictionary built on it. Most tests wrap
 * a small body in a full document, parse it and compare the resulting tree of values, including
 * how each kind converts to text, number and bool. Malformed text must give no value and a reason.
 * The tests that load by name write their files into a temporary asset root first, and read the
 * captured log to see that a missing file, a malformed one and a wrong root kind are told apart.
 */
#include "engine/data/PropertyList.h"

#include <gtest/gtest.h>

#include "../render/TempAssetRoot.h"
#include "engine/base/RefCounted.h"
#include "engine/system/Log.h"

using namespace eng;
using testing_support::TempAssetRoot;

namespace {

// Adds the XML header and the plist root around a body, so a test that expects a failure fails
// because of its body alone.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist SYSTEM \"PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

// A failed parse is reported with the parser's reason, and the caller gets a default value to
// carry on with, as a helper that returns a value cannot use ASSERT.
PlistValue parseOrFail(const std::string& text) {
    std::string error;
    auto v = parsePropertyList(text, &error);
    EXPECT_TRUE(v.has_value()) << error;
    return v ? *v : PlistValue();
}

}  // namespace

TEST(PropertyList, ReadsEveryKindNestedInDictsAndArrays) {
    const PlistValue root = parseOrFail(plist(R"(<dict>
  <key>name</key><string>Blocks</string>
  <key>count</key><integer>-42</integer>
  <key>speed</key><real>1.25</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>frames</key>
  <dict>
    <key>a.png</key><dict><key>x</key><integer>3</integer></dict>
  </dict>
  <key>list</key>
  <array>
    <integer>1</integer>
    <array><string>deep</string></array>
    <dict/>
  </array>
</dict>)"));
    // Stops the test here if the root is wrong, since the lookups below dereference what find
    // returns and find gives null when there is no such key.
    ASSERT_TRUE(root.isDict());
    // Only the direct keys count: name, count, speed, on, off, frames and list. The keys inside
    // frames are not added.
    EXPECT_EQ(root.entries().size(), 7u);
    EXPECT_EQ(root.find("name")->asString(), "Blocks");
    EXPECT_EQ(root.find("count")->kind(), PlistValue::Kind::Integer);
    EXPECT_EQ(root.find("count")->asInteger(), -42);
    EXPECT_DOUBLE_EQ(root.find("speed")->asReal(), 1.25);
    EXPECT_TRUE(root.find("on")->asBool());
    EXPECT_EQ(root.find("off")->kind(), PlistValue::Kind::Bool);
    EXPECT_FALSE(root.find("off")->asBool());
    EXPECT_EQ(root.find("frames")->find("a.png")->find("x")->asInteger(), 3);

    const auto& list = root.find("list")->items();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].asInteger(), 1);
    ASSERT_EQ(list[1].items().size(), 1u);
    EXPECT_EQ(list[1].items()[0].asString(), "deep");
    EXPECT_TRUE(list[2].isDict());
    EXPECT_TRUE(list[2].entries().empty());

    EXPECT_EQ(root.find("missing"), nullptr);
    EXPECT_EQ(list[0].find("x"), nullptr) << "find on a non-dict";
}

TEST(PropertyList, DecodesEntitiesAndKeepsSpacesInStrings) {
    // Entities are decoded in keys as well as in strings, so the first entry is found under a&b.
    // The character references come in both forms, hexadecimal and decimal.
    const PlistValue root = parseOrFail(
        plist("<dict><key>a&amp;b</key><string>&lt;x&gt; &quot;q&quot; &apos;s&apos; &#x662F; &#65;</string>"
              "<key>spaced</key><string>two  spaces </string>"
              "<key>empty</key><string></string>"
              "<key>chinese</key><string>是否退出游戏？</string></dict>"));
    // U+662F is the three bytes E6 98 AF in UTF-8, and 65 is the letter A. The space before the A
    // belongs to the text and also ends the hex escape, which would otherwise take the A as one
    // more digit.
    EXPECT_EQ(root.find("a&b")->asString(), "<x> \"q\" 's' \xE6\x98\xAF A");
    EXPECT_EQ(root.find("spaced")->asString(), "two  spaces ");
    EXPECT_EQ(root.find("empty")->asString(), "");
    EXPECT_EQ(root.find("chinese")->asString(), "是否退出游戏？");
}

TEST(PropertyList, ConvertsBetweenKinds) {
    struct Case {
        PlistValue value;
        std::string text;
        long long integer;
        double real;
        bool boolean;
    };
    // Reals lose their fraction towards zero, so 2.5 gives 2 and -0.75 gives 0, yet -0.75 is still
    // true because it is not zero. 1e300 is far beyond the integer range and stops at the largest
    // value. Text is read as a number where it is one, so "3.9" gives 3, and the word "true" is
    // true although its number is 0. A dict gives the empty or zero result for every conversion.
    const Case cases[] = {
        {PlistValue::integer(7), "7", 7, 7.0, true},
        {PlistValue::integer(0), "0", 0, 0.0, false},
        {PlistValue::real(2.5), "2.5", 2, 2.5, true},
        {PlistValue::real(-0.75), "-0.75", 0, -0.75, true},
        {PlistValue::real(1e300), "1e+300", 9223372036854775807LL, 1e300, true},
        {PlistValue::string("12"), "12", 12, 12.0, true},
        {PlistValue::string("3.9"), "3.9", 3, 3.9, true},
        {PlistValue::string("abc"), "abc", 0, 0.0, false},
        {PlistValue::string("true"), "true", 0, 0.0, true},
        {PlistValue::boolean(true), "true", 1, 1.0, true},
        {PlistValue::boolean(false), "false", 0, 0.0, false},
        {PlistValue::dict(), "", 0, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value.asString(), c.text);
        EXPECT_EQ(c.value.asInteger(), c.integer);
        EXPECT_DOUBLE_EQ(c.value.asReal(), c.real);
        EXPECT_EQ(c.value.asBool(), c.boolean);
    }
}

TEST(PropertyList, RejectsMalformedInputWithAReason) {
    const std::string cases[] = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key><string>x</string></plist>",     // unclosed dict
        "<dict><key>a</key><string>x</string></dict>",             // no plist root
        "<plist></plist>",                                         // no value
        plist("<dict><key>a</key></dict>"),                        // key without value
        plist("<dict><string>x</string></dict>"),                  // value without key
        plist("<dict><key>n</key><integer>12x</integer></dict>"),  // bad integer
        plist("<dict><key>n</key><real>fast</real></dict>"),       // bad real
        plist("<array><date>2020</date></array>"),                 // unknown element
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // A fresh string for each case, so a reason left by an earlier one cannot satisfy the
        // check below.
        std::string error;
        EXPECT_FALSE(parsePropertyList(text, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
}

TEST(PropertyList, LoadLogsMissingAndMalformedFiles) {
    TempAssetRoot root;
    // Readable but with a key that has no value, so it takes the parse failure path and not the
    // one for a file that cannot be read.
    root.writeText("bad.plist", "<plist><dict><key>a</key></dict></plist>");
    root.writeText("good.plist", plist("<array><integer>5</integer></array>"));

    Log::startCapture();
    EXPECT_FALSE(loadPropertyList("absent.plist").has_value());
    EXPECT_FALSE(loadPropertyList("bad.plist").has_value());
    const std::string logged = Log::stopCapture();
    EXPECT_NE(logged.find("PropertyList: cannot read \"absent.plist\""), std::string::npos) << logged;
    EXPECT_NE(logged.find("PropertyList: \"bad.plist\" is not a valid plist"), std::string::npos) << logged;

    // Loaded after the capture has ended; the log checks above concern the two failures only.
    auto good = loadPropertyList("good.plist");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->items().at(0).asInteger(), 5);
}

TEST(Dictionary, ReadsStringsAndNumbersAsText) {
    TempAssetRoot root;
    root.writeText("static_data.plist", plist(R"(<dict>
  <key>bg_music</key><string>menu.mp3</string>
  <key>level</key><integer>12</integer>
  <key>speed</key><real>0.5</real>
</dict>)"));
    Dictionary* d = Dictionary::createFromAsset("static_data.plist");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->stringForKey("bg_music"), "menu.mp3");
    // Numbers come back as text: the integer as 12 and the real in its short form, 0.5. An absent
    // key gives an empty string.
    EXPECT_EQ(d->stringForKey("level"), "12");
    EXPECT_EQ(d->stringForKey("speed"), "0.5");
    EXPECT_EQ(d->stringForKey("absent"), "");
    // The test holds no reference to the dictionary, so the pool is drained only after its last
    // use.
    ReleasePool::shared().drain();
}

TEST(Dictionary, IsNullWithALogLineWhenMissingOrNotADict) {
    TempAssetRoot root;
    // A well-formed list whose root is an array, so it parses and is refused only for the kind of
    // its root.
    root.writeText("list.plist", plist("<array><string>a</string></array>"));
    Log::startCapture();
    EXPECT_EQ(Dictionary::createFromAsset("absent.plist"), nullptr);
    EXPECT_EQ(Dictionary::createFromAsset("list.plist"), nullptr);
    const std::string logged = Log::stopCapture();
    EXPECT_NE(logged.find("\"absent.plist\""), std::string::npos) << logged;
    EXPECT_NE(logged.find("Dictionary: the root of \"list.plist\" is not a dict"), std::string::npos) << logged;
}
