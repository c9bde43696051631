// The phone build's TinyXML, built from the 2.6.2 release with the parser
// fixed as the phone build fixes it, against the documents of the two
// security reports. Built with its assertions on: before the fixes the first
// ends the program on an assertion, the second never returns.
#undef NDEBUG
#include <gtest/gtest.h>
#include <tinyxml.h>

namespace {

TEST(FixedTinyXml, ANulAfterWhitespaceInTheDeclarationEndsTheParse) {
    TiXmlDocument doc;
    doc.Parse("<?xml ", nullptr, TIXML_ENCODING_UTF8);
    EXPECT_EQ(doc.FirstChild() ? doc.FirstChild()->Type() : -1, TiXmlNode::TINYXML_DECLARATION);
}

TEST(FixedTinyXml, AStrayLeadByteNearTheEndIsStepped) {
    for (const char* text : {"<a>\xef<", "<a>\xef\x80<", "<\xef"}) {
        SCOPED_TRACE(text);
        TiXmlDocument doc;
        doc.Parse(text, nullptr, TIXML_ENCODING_UTF8);
        EXPECT_TRUE(doc.Error());
    }
}

TEST(FixedTinyXml, AGoodDocumentStillReads) {
    TiXmlDocument doc;
    doc.Parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?><levels><level id=\"1\" tip=\"\xc3\xa9t\xc3\xa9\"/></levels>",
              nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();
    const TiXmlElement* level = doc.RootElement()->FirstChildElement("level");
    ASSERT_NE(level, nullptr);
    EXPECT_STREQ(level->Attribute("tip"), "\xc3\xa9t\xc3\xa9");
}

}  // namespace
