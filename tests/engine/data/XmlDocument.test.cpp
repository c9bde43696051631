/*
 * Parses short XML texts and checks what the tree answers through its element and attribute
 * handles. A parse either gives a root to walk from or leaves an error text and no root, and a
 * handle converts to false where nothing is left to walk to. The later tests cover lifetime:
 * handles outlast both their document and a second parse. The last test loads through AssetFiles
 * from a temporary directory and reads the captured log, so it depends on the process-wide asset
 * root and log capture being set and put back.
 */
#include "engine/data/XmlDocument.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/data/AssetFiles.h"
#include "engine/system/Log.h"

using namespace eng;

namespace {

bool parseText(XmlDocument& doc, const std::string& text) { return doc.parse(text.data(), text.size()); }

// Walks the siblings until an empty handle turns the loop condition false. A parent without child
// elements, or an empty parent, gives an empty list.
std::vector<std::string> childNames(const XmlElement& parent) {
    std::vector<std::string> names;
    for (XmlElement e = parent.firstChildElement(); e; e = e.nextSiblingElement()) names.push_back(e.name());
    return names;
}

TEST(XmlDocument, WalksElementsAttributesAndText) {
    XmlDocument doc;
    ASSERT_TRUE(parseText(doc,
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<levels>\n  <!-- comment -->\n  <level id=\"1\" tip=\"Go\"><inner/></level>\n"
                          "  text between\n  <other>hello</other>\n</levels>\n"));
    XmlElement root = doc.root();
    ASSERT_TRUE(root);
    EXPECT_EQ(root.name(), "levels");
    // The comment and the loose text between the two elements are nodes of the source too, but the
    // element walk steps over them.
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"level", "other"}));
    XmlElement level = root.firstChildElement();
    EXPECT_EQ(childNames(level), (std::vector<std::string>{"inner"}));
    EXPECT_EQ(level.nextSiblingElement().text(), "hello");
    // This level holds just the element inner and no text of its own, so its text is empty rather
    // than missing.
    EXPECT_EQ(level.text(), "");
    EXPECT_FALSE(level.nextSiblingElement().nextSiblingElement());

    XmlAttribute id = level.firstAttribute();
    ASSERT_TRUE(id);
    EXPECT_EQ(id.name(), "id");
    EXPECT_EQ(id.next().name(), "tip");
    EXPECT_FALSE(id.next().next());
    EXPECT_EQ(level.attribute("tip").value(), "Go");
    EXPECT_FALSE(level.attribute("TIP"));
}

TEST(XmlDocument, AttributeValuesConvertLikeTheCLibrary) {
    struct Case {
        const char* text;
        int asInt;
        double asDouble;
    };
    // The two conversions read the text separately; the int is not a cut-down double. "2e3" is 2
    // as an int, because decimal digits end at the 'e', but 2000.0 as a double. "0x10" likewise
    // gives 0 and 16.0, since the double conversion accepts hexadecimal.
    const Case cases[] = {
        {"12", 12, 12.0}, {"-7", -7, -7.0}, {"1.5", 1, 1.5},    {"12abc", 12, 12.0}, {"abc", 0, 0.0},  {"", 0, 0.0},
        {" 5", 5, 5.0},   {"+3", 3, 3.0},   {"2e3", 2, 2000.0}, {"0x10", 0, 16.0},   {".25", 0, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        XmlDocument doc;
        // The text goes between the quotes unescaped, so a new row must not contain a double
        // quote, '<' or '&', or the parse itself would change.
        ASSERT_TRUE(parseText(doc, std::string("<r v=\"") + c.text + "\"/>"));
        XmlAttribute v = doc.root().firstAttribute();
        EXPECT_EQ(v.value(), c.text);
        EXPECT_EQ(v.doubleValue(), c.asDouble);
        EXPECT_EQ(v.intValue(), c.asInt);
    }
}

TEST(XmlDocument, EntitiesAndUtf8AreDecoded) {
    XmlDocument doc;
    ASSERT_TRUE(parseText(doc,
                          "<r tip=\"a &amp; b &lt;c&gt; &quot;q&quot; &apos;s&apos; \xE6\x9C\x80\">"
                          "x &amp; y</r>"));
    EXPECT_EQ(doc.root().attribute("tip").value(), "a & b <c> \"q\" 's' \xE6\x9C\x80");
    EXPECT_EQ(doc.root().text(), "x & y");
}

TEST(XmlDocument, ParsesExactlyTheGivenBytes) {
    const char buffer[] = {'<', 'a', '/', '>', '<', 'b'};  // no NUL, junk after the length
    XmlDocument doc;
    // Length 4 covers exactly "<a/>". The full 6 bytes add "<b", an unfinished tag, so the same
    // buffer then fails.
    ASSERT_TRUE(doc.parse(buffer, 4));
    EXPECT_EQ(doc.root().name(), "a");
    EXPECT_FALSE(doc.parse(buffer, sizeof buffer));
}

TEST(XmlDocument, BadInputFailsWithAnErrorAndNoRoot) {
    const std::string binary("\x01\x02\xff\xfe", 4);
    // Being free of syntax errors is not enough: the blank text and the lone comment fail as well,
    // because neither has a root element.
    for (const std::string& text :
         {std::string(), std::string("   \n"), std::string("not xml"), std::string("<a>"), std::string("<a></b>"),
          std::string("<a x=\"1></a>"), std::string("<!-- -->"), binary}) {
        SCOPED_TRACE(text);
        XmlDocument doc;
        EXPECT_FALSE(parseText(doc, text));
        EXPECT_FALSE(doc.errorText().empty());
        EXPECT_FALSE(doc.root());
    }
}

TEST(XmlDocument, FailedParseDropsTheOldTree) {
    XmlDocument doc;
    ASSERT_TRUE(parseText(doc, "<a/>"));
    EXPECT_FALSE(parseText(doc, "<a>"));
    EXPECT_FALSE(doc.root());
    EXPECT_TRUE(parseText(doc, "<b/>"));
    // The error text of the failed parse above must be cleared by the next successful one.
    EXPECT_TRUE(doc.errorText().empty());
}

TEST(XmlDocument, HandlesKeepTheirTreeAlive) {
    // Declared outside the block so that they outlive the document, which is destroyed at its
    // closing brace.
    XmlElement child;
    XmlAttribute attribute;
    {
        XmlDocument doc;
        ASSERT_TRUE(parseText(doc, "<r><c k=\"v\">t</c></r>"));
        child = doc.root().firstChildElement();
        attribute = child.firstAttribute();
        ASSERT_TRUE(parseText(doc, "<other/>"));  // a new tree; the old one stays for the handles
    }
    EXPECT_EQ(child.name(), "c");
    EXPECT_EQ(child.text(), "t");
    EXPECT_EQ(attribute.value(), "v");
}

TEST(XmlDocument, EmptyHandlesAnswerEmpty) {
    // Calls on an empty handle return empty values or further empty handles, so a chain of lookups
    // needs no check at each step.
    XmlElement none;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.name(), "");
    EXPECT_FALSE(none.firstChildElement());
    EXPECT_FALSE(none.nextSiblingElement());
    XmlAttribute noAttribute = none.firstAttribute();
    EXPECT_FALSE(noAttribute);
    EXPECT_EQ(noAttribute.intValue(), 0);
    EXPECT_EQ(noAttribute.doubleValue(), 0.0);
    EXPECT_FALSE(noAttribute.next());
}

class XmlAssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This must be a writable array, since mkdtemp replaces the X characters in place.
        char name[] = "/tmp/blockrise-xml-XXXXXX";
        dir = mkdtemp(name);
        AssetFiles::setRoot(dir);
    }
    void TearDown() override {
        // The asset root is shared by the whole process. It is put back before the directory goes,
        // so it does not point at a deleted folder for later tests.
        AssetFiles::setRoot(BLOCKRISE_ASSET_DIR);
        std::filesystem::remove_all(dir);
    }
    void write(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before a test loads it.
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    }
    std::string dir;
};

TEST_F(XmlAssetTest, LoadsAnAssetAndNamesTheFileWhenItCannot) {
    write("good.xml", "<map><b x=\"1\" y=\"2\"/></map>");
    write("empty.xml", "");
    write("bad.xml", "<map><b></map>");
    XmlDocument doc;
    // This leaves a tree in doc, so the first failing case below also shows that a missing file,
    // which gives nothing to parse, still drops the old tree.
    ASSERT_TRUE(loadXmlAsset("good.xml", doc));
    EXPECT_EQ(doc.root().firstChildElement().attribute("y").intValue(), 2);

    struct Case {
        const char* file;
        const char* says;
    };
    const Case cases[] = {
        {"missing.xml", "\"missing.xml\" is missing"},
        {"empty.xml", "\"empty.xml\" is empty"},
        {"bad.xml", "\"bad.xml\" is not well-formed XML"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Capture restarts for each case, so a message found below was logged by this load and not
        // by an earlier one.
        Log::startCapture();
        EXPECT_FALSE(loadXmlAsset(c.file, doc));
        std::string logged = Log::stopCapture();
        EXPECT_NE(logged.find(c.says), std::string::npos) << logged;
        EXPECT_FALSE(doc.root());
    }
}

}  // namespace
