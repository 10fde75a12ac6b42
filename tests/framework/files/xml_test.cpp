#include "framework/files/xml_document.h"
#include "framework/files/xml_node.h"

#include "platform/gsroot/text.h"
#include "support/io_sandbox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using Archi_frame::Archi_xml_document;
using Archi_frame::Archi_xml_node;

std::unique_ptr<Archi_xml_node> parse(const std::string& text)
{
    Archi_xml_document document;
    return std::unique_ptr<Archi_xml_node>(document.parse(text.data(), text.size()));
}

std::unique_ptr<Archi_xml_node> example()
{
    auto root = std::make_unique<Archi_xml_node>("Vellacor");
    auto* roles = new Archi_xml_node("ZoneCategory");
    root->add_child(roles);
    roles->set_child_text("Building", "Main", 1);
    roles->child_at(0)->set_attribute("a", "1");
    root->set_child_text("BaseHotspots", "1", 1);
    return root;
}

TEST(Xml_writer, PrintsEachElementOnItsOwnIndentedLine)
{
    std::u16string text;
    example()->to_text(text);
    EXPECT_EQ(text, u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                    u"<Vellacor>\r\n"
                    u"   <ZoneCategory>\r\n"
                    u"      <Building a=\"1\">Main</Building>\r\n"
                    u"   </ZoneCategory>\r\n"
                    u"   <BaseHotspots>1</BaseHotspots>\r\n"
                    u"</Vellacor>");
    std::u16string bare;
    Archi_xml_node("Empty").to_text(bare);
    EXPECT_EQ(bare, u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Empty></Empty>");
}

TEST(Xml_writer, EscapesMarkupAndNonAsciiAndReadsThemBack)
{
    Archi_xml_node root("r");
    root.set_text(u"a<b & \u00E9 \U0001F600 \"q\" 'p'");
    root.set_attribute("v", "say \"hi\" & go");
    std::u16string text;
    root.to_text(text);
    EXPECT_NE(text.find(u"a&lt;b &amp; &#233; &#128512; &quot;q&quot; &apos;p&apos;"),
              std::u16string::npos);
    EXPECT_NE(text.find(u"v=\"say &quot;hi&quot; &amp; go\""), std::u16string::npos);

    auto back = parse(CHUnicodeToUTF8(text));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->get_text(), u"a<b & \u00E9 \U0001F600 \"q\" 'p'");
    std::u16string value;
    ASSERT_TRUE(back->get_value(u"v", value));
    EXPECT_EQ(value, u"say \"hi\" & go");
}

TEST(Xml_reader, BuildsTheTreeInDocumentOrder)
{
    auto root = parse("<?xml version=\"1.0\"?>\n<R x=\"1\"><a>one</a><B/><a>two</a>"
                      "<c><![CDATA[&amp;]]></c></R>");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->get_name(), u"R");
    EXPECT_EQ(root->get_kind(), Archi_xml_node::kind_complete);
    ASSERT_EQ(root->child_count(), 4);
    EXPECT_EQ(root->child_at(0)->get_text(), u"one");
    EXPECT_EQ(root->child_at(1)->get_kind(), Archi_xml_node::kind_complete);
    EXPECT_EQ(root->child_at(2)->get_text(), u"two");
    // Literal text stays literal.
    EXPECT_EQ(root->child_at(3)->get_text(), u"&amp;");
    EXPECT_EQ(root->child_at(0)->get_parent(), root.get());
    EXPECT_EQ(root->find_child(u"b"), root->child_at(1));
    EXPECT_EQ(root->child_at(4), nullptr);
    std::u16string value = u"untouched";
    EXPECT_FALSE(root->get_value(u"b", value));
    EXPECT_EQ(value, u"untouched");
}

TEST(Xml_reader, KeepsATextThatBeginsWithATab)
{
    auto root = parse("<r><v>\tindented value</v></r>");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->child_at(0)->get_text(), u"\tindented value");
}

TEST(Xml_reader, RefusesMalformedDocumentsWithTheParsersReason)
{
    const char* const cases[] = {"",        "<a></a><b></b>", "<a><b></b>",
                                 "<a>text", "not xml",        "<a x=1></a>"};
    for (const char* text : cases)
    {
        Archi_xml_document document;
        const std::string bytes = text;
        Archi_xml_node* root = document.parse(bytes.data(), bytes.size());
        EXPECT_EQ(root, nullptr) << text;
        delete root;
        EXPECT_NE(document.get_error().find(" at line "), std::string::npos) << text;
    }
}

using Xml_files = Io_sandbox;

TEST_F(Xml_files, WritesAWholeFileAndReadsItBack)
{
    auto root = example();
    ASSERT_TRUE(root->write_file(u"C:\\User\\doc.xml"));
    std::u16string expected;
    root->to_text(expected);
    EXPECT_EQ(read_posix("User/doc.xml"), CHUnicodeToUTF8(expected));

    std::unique_ptr<Archi_xml_node> back(Archi_xml_document::read_file(u"C:\\User\\doc.xml"));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->find_child(u"basehotspots"), nullptr);
    EXPECT_EQ(back->find_child(u"basehotspots")->get_text(), u"1");

    // A shorter document over a longer one leaves no tail behind.
    Archi_xml_node small("s");
    ASSERT_TRUE(small.write_file(u"C:\\User\\doc.xml"));
    EXPECT_EQ(read_posix("User/doc.xml"), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<s></s>");

    EXPECT_FALSE(small.write_file(u"C:\\User\\Missing\\doc.xml"));
    EXPECT_EQ(Archi_xml_document::read_file(u"C:\\User\\none.xml"), nullptr);
    EXPECT_EQ(Archi_xml_document::read_file(u""), nullptr);
}

} // namespace
