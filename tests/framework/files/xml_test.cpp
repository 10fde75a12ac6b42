/*
 * Pins down how trees of nodes are written as XML, read back, and stored in files. Most writer and
 * reader tests work as a round trip: a tree is built by hand or parsed, turned into bytes, parsed
 * again and compared, so both halves have to agree. The remaining ones fix exact output, refusals
 * with their error line, and what happens to a file on failure. The file tests run on a sandbox
 * fixture, where a path such as C:\User\doc.xml is the sandbox's User/doc.xml. Nodes handed to a
 * parent belong to it, so a test holds just the root.
 */
#include "framework/files/xml_document.h"
#include "framework/files/xml_node.h"

#include "framework/base/text_convert.h"
#include "platform/gsroot/text.h"
#include "support/io_sandbox.h"
#include "xml_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/stat.h>

namespace
{

using Archi_frame::Archi_xml_document;
using Archi_frame::Archi_xml_node;

// The first line of output when UTF-8 can carry the names in the tree. Tests that compare whole
// files put it before the expected elements.
const std::string utf8_declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// Three levels deep, with an attribute, a text leaf and an element that has children, so each form
// of line the writer prints occurs in it.
std::unique_ptr<Archi_xml_node> example()
{
    auto root = std::make_unique<Archi_xml_node>("Vellacor");
    auto* roles = new Archi_xml_node("ZoneCategory");
    // The root takes ownership here, and roles stays usable as a plain pointer for as long as the
    // root lives.
    root->add_child(roles);
    roles->set_child_text("Building", "Main", 1);
    roles->child_at(0)->set_attribute("a", "1");
    root->set_child_text("BaseHotspots", "1", 1);
    return root;
}

std::string bytes_of(const Archi_xml_node& root)
{
    std::string bytes;
    // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that has
    // a result. After a refusal the caller goes on with an empty string.
    EXPECT_TRUE(root.to_bytes(bytes));
    return bytes;
}

// ---- Writer.

TEST(XmlWriter, PrintsEachElementOnItsOwnIndentedLine)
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
    // The byte form is the same text in UTF-8, declaration included.
    EXPECT_EQ(bytes_of(*example()), CHUnicodeToUTF8(text));
    std::u16string bare;
    // An element without text or children still gets a start and an end tag, not the short form
    // with a slash.
    Archi_xml_node("Empty").to_text(bare);
    EXPECT_EQ(bare, u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Empty></Empty>");
    // The argument is the starting depth at three blanks a level: depth 2 gives 6 blanks and its
    // child 9. The result opens with a line break and has no declaration, so it can be appended to
    // text already printed.
    EXPECT_EQ(example()->child_at(0)->format_node(2),
              u"\r\n      <ZoneCategory>\r\n         <Building a=\"1\">Main</Building>"
              u"\r\n      </ZoneCategory>");
}

// Characters beyond ASCII are written as decimal references, so the escaped text itself stays
// plain ASCII. A pair of surrogates becomes one reference: U+1F600 is 128512. U+FFFE and U+FFFF
// are no XML characters, even as references, and are dropped.
TEST(XmlWriter, EscapesTextAndAttributeValuesSoTheyReadBack)
{
    struct Case
    {
        std::u16string value;
        std::u16string written;   // as text and as attribute value
        std::u16string read_back; // as attribute value; as text unless noted
    };
    // Tab, carriage return and line feed have to be references in an attribute value, because an
    // XML parser turns the bare characters into blanks.
    const Case cases[] = {
        {u"a<b & c", u"a&lt;b &amp; c", u"a<b & c"},
        {u"\u00E9", u"&#233;", u"\u00E9"},
        {u"say \"hi\" 'p' >", u"say &quot;hi&quot; &apos;p&apos; &gt;", u"say \"hi\" 'p' >"},
        {u"\U0001F600", u"&#128512;", u"\U0001F600"},
        {u"tab\there", u"tab&#9;here", u"tab\there"},
        {u"two\r\nlines", u"two&#13;&#10;lines", u"two\r\nlines"},
        {u"no\uFFFEnon\uFFFFchar", u"nononchar", u"nononchar"},
    };
    for (const Case& c : cases)
    {
        Archi_xml_node root("r");
        root.set_text(c.value);
        // The same value goes in as text and as attribute, so one expected string checks both
        // places.
        root.add_attribute(new Archi_frame::Archi_xml_attribute(u"v", c.value));
        std::u16string text;
        root.to_text(text);
        EXPECT_EQ(text, u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<r v=\"" + c.written +
                            u"\">" + c.written + u"</r>");
        auto back = parse_xml(CHUnicodeToUTF8(text));
        ASSERT_NE(back, nullptr);
        // The attribute is what gets compared, since it keeps line ends that the text of an
        // element loses.
        std::u16string value;
        ASSERT_TRUE(back->get_value(u"v", value));
        EXPECT_EQ(value, c.read_back);
    }
    // Line ends reach no text: a text on two lines reads back joined.
    auto joined = parse_xml("<r>two&#13;&#10;lines</r>");
    // The parser decodes the two references to a carriage return and a line feed, and the reader
    // then drops both, just as it drops bare ones.
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->get_text(), u"twolines");
}

TEST(XmlWriter, BlankTextsAreNotWritten)
{
    Archi_xml_node root("r");
    // A text made up of blanks, tabs and line ends counts as blank as a whole. Blanks beside other
    // characters are kept.
    root.set_text(u" \t\r\n ");
    EXPECT_EQ(bytes_of(root), utf8_declaration + "\r\n<r></r>");
}

// Saving an unchanged file must not alter it. The indentation that the writer adds therefore has
// to vanish on reading, or each save would add more.
TEST(XmlWriter, AFileItWroteReadsBackAndWritesAgainByteForByte)
{
    const std::string first = bytes_of(*example());
    auto back = parse_xml(first);
    ASSERT_NE(back, nullptr);
    // The indentation before the children is blank text of the parent, and not written.
    EXPECT_EQ(back->get_kind(), Archi_xml_node::kind_text);
    // The kind records that character data was met although none of it is kept. A root with
    // nothing between its children has kind_complete instead, as the reader tests show.
    EXPECT_TRUE(back->get_text().empty());
    EXPECT_EQ(back->child_at(0)->child_at(0)->get_text(), u"Main");
    EXPECT_EQ(bytes_of(*back), first);
}

// An element with both text and a child is the hard case: the line break and indentation printed
// before the child follow the text directly and could be read as part of it.
TEST(XmlWriter, TextBesideChildElementsDoesNotGrowOnSave)
{
    auto root = parse_xml("<V><BaseHotspots>3<a/></BaseHotspots></V>");
    ASSERT_NE(root, nullptr);
    Archi_xml_node* hotspots = root->find_child(u"BaseHotspots");
    ASSERT_NE(hotspots, nullptr);
    EXPECT_EQ(hotspots->get_text(), u"3");
    hotspots->set_text(std::string("7"));
    std::string bytes = bytes_of(*root);
    // Each round starts from the bytes of the one before, so even a single blank gained per save
    // would show.
    for (int save = 0; save < 3; ++save)
    {
        auto again = parse_xml(bytes);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->find_child(u"BaseHotspots")->get_text(), u"7");
        EXPECT_EQ(bytes_of(*again), bytes);
        bytes = bytes_of(*again);
    }
}

// A refused name makes the setter return false and leaves the node without the child or attribute.
// is_xml_name has to give the same answer as both setters.
TEST(XmlWriter, NamesMustBeXmlNamesOrNothingChanges)
{
    struct Case
    {
        const char* name;
        bool accepted;
    };
    // A digit, a hyphen or a point may stand inside a name but not begin it, and a colon is
    // accepted. The name with \xE9 is single-byte text for a word with accented letters, which are
    // valid name characters.
    const Case cases[] = {
        {"Site", true}, {"_x", true},   {"a-b.c9", true}, {"ns:a", true}, {"\xE9t\xE9", true},
        {"", false},    {"a b", false}, {"<", false},     {"a<b", false}, {"1st", false},
        {"-a", false},  {".a", false},  {"a>", false},    {"a/", false},  {"a=\"1\"", false},
        {"a ", false},  {"\t", false},  {"a&b", false},   {"x'y", false},
    };
    for (const Case& c : cases)
    {
        Archi_xml_node root("r");
        EXPECT_EQ(root.set_child_text(c.name, "v", 1), c.accepted) << c.name;
        EXPECT_EQ(root.set_attribute(c.name, "v"), c.accepted) << c.name;
        EXPECT_EQ(root.child_count(), c.accepted ? 1 : 0) << c.name;
        EXPECT_EQ(root.attribute_count(), c.accepted ? 1 : 0) << c.name;
        EXPECT_EQ(Archi_frame::is_xml_name(Archi_frame::to_wstring(std::string(c.name))),
                  c.accepted)
            << c.name;
        // What was accepted is written so that it reads back.
        if (c.accepted)
        {
            // Acceptance promises more than a true result: the writer must find an encoding for
            // the name that the parser also takes.
            auto back = parse_xml(bytes_of(root));
            ASSERT_NE(back, nullptr) << c.name;
            EXPECT_EQ(tree_difference(root, *back), "") << c.name;
        }
    }
}

// add_child and add_attribute take what they are given without a check, unlike the setters that go
// by name. So the writer itself has to detect a bad name, a repeated attribute and excess depth
// before it gives out any bytes.
TEST(XmlWriter, RefusesATreeThatWouldNotReadBack)
{
    auto bad_name = example();
    bad_name->add_child(new Archi_xml_node("a b"));
    auto twice = example();
    twice->add_attribute(new Archi_frame::Archi_xml_attribute("x", "1"));
    twice->add_attribute(new Archi_frame::Archi_xml_attribute("x", "2"));
    auto too_deep = std::make_unique<Archi_xml_node>("level");
    Archi_xml_node* innermost = too_deep.get();
    // The root is the first level and the loop adds max_depth more, which makes max_depth + 1
    // levels, one beyond the limit.
    for (std::uint32_t level = 1; level < Archi_xml_node::max_depth + 1; ++level)
    {
        auto* next = new Archi_xml_node("level");
        innermost->add_child(next);
        innermost = next;
    }
    for (const Archi_xml_node* root : {bad_name.get(), twice.get(), too_deep.get()})
    {
        // The old content shows that a refusal empties the string, so no caller can take stale or
        // partial bytes for a result.
        std::string bytes = "untouched";
        EXPECT_FALSE(root->to_bytes(bytes));
        EXPECT_EQ(bytes, "");
    }
}

// The limit itself is allowed, on both sides. With the refusal of one level more, this fixes the
// boundary exactly: a tree that could be read can also be saved.
TEST(XmlWriter, WritesAndReadsTheDeepestTreeTheReaderAccepts)
{
    std::string text;
    for (std::uint32_t level = 0; level < Archi_xml_node::max_depth; ++level)
        text += "<e>";
    text += "x";
    for (std::uint32_t level = 0; level < Archi_xml_node::max_depth; ++level)
        text += "</e>";
    auto root = parse_xml(text);
    ASSERT_NE(root, nullptr);
    auto back = parse_xml(bytes_of(*root));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(tree_difference(*root, *back), "");
}

// Both printing and deleting have to loop over the nodes, since the call stack would otherwise
// limit how deep a tree may be.
TEST(XmlWriter, DeepTreesArePrintedAndFreedWithoutRecursion)
{
    // The printer writes each element once: a chain of n elements is n start lines, n - 1
    // closing lines and n end tags, whatever the depth.
    constexpr std::uint32_t printed = 2000;
    auto chain = std::make_unique<Archi_xml_node>("e");
    Archi_xml_node* innermost = chain.get();
    for (std::uint32_t level = 1; level < printed; ++level)
    {
        auto* next = new Archi_xml_node("e");
        innermost->add_child(next);
        innermost = next;
    }
    const std::u16string text = chain->format_node(0);
    // A start line is a line break (2), 3 blanks per level and the tag (3), and the end tag adds
    // 4. Every element but the innermost also has a closing line of its own. For a chain of two,
    // depth 0 gives 5 + 4 + 2 = 11 and depth 1 gives 8 + 4 = 12, together 23.
    std::size_t expected = 0;
    for (std::size_t depth = 0; depth < printed; ++depth)
        expected += (2 + 3 * depth + 3) + 4 + (depth + 1 < printed ? 2 + 3 * depth : 0);
    EXPECT_EQ(text.size(), expected);
    // The last 13 characters are the end tags of the second element, indented by 3, and of the
    // root.
    EXPECT_EQ(text.substr(text.size() - 13), u"   </e>\r\n</e>");

    // Far deeper than any stack: deleting the root frees every node.
    auto deep = std::make_unique<Archi_xml_node>("e");
    innermost = deep.get();
    for (int level = 1; level < 1000000; ++level)
    {
        auto* next = new Archi_xml_node("e");
        innermost->add_child(next);
        innermost = next;
    }
    // A destructor that called itself once per level would overflow the stack here and end the
    // whole test program, not just fail this test.
    deep.reset();
}

// A name cannot be escaped as a text can, so the names in the tree decide the encoding of the
// whole file. The digit 1 is spelled \x31 because a plain 1 after \xAA would be read as part of
// that escape.
TEST(XmlWriter, WritesTheEncodingItDeclaresForNamesOnlyOtherEncodingsCarry)
{
    // The parser takes ª, µ and º as name characters in Latin-1 (and UTF-16) but not in UTF-8.
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                               "<V\xAA\x31 \xB5=\"\xE9\"><\xBA>caf\xE9</\xBA></V\xAA\x31>";
    auto root = parse_xml(latin1);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->get_name(), u"V\u00AA1");
    const std::string written = bytes_of(*root);
    // Searching backwards from position 0 can match just at the start, so this tests a prefix.
    EXPECT_EQ(written.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", 0), 0u);
    // The name is written as the raw Latin-1 byte, while the accented letter in the text stays a
    // reference, as in any other encoding.
    EXPECT_NE(written.find("<\xBA>caf&#233;</\xBA>"), std::string::npos);
    auto back = parse_xml(written);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(tree_difference(*root, *back), "");
    std::u16string declared;
    // The text form declares the same encoding as the bytes, although it is itself a UTF-16
    // string.
    root->to_text(declared);
    EXPECT_EQ(declared.rfind(u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", 0), 0u);

    // A name with ª and a letter beyond Latin-1 is carried by UTF-16 alone.
    Archi_xml_node mixed(u"r");
    // The first character rules out UTF-8 and the second, U+0436, has no Latin-1 byte, so both of
    // those encodings fail for this one name.
    mixed.add_child(new Archi_xml_node(u"\u00AA\u0436"));
    const std::string utf16 = bytes_of(mixed);
    EXPECT_EQ(utf16.rfind("\xFF\xFE<\0?\0x\0m\0l\0", 0), 0u);
    auto mixed_back = parse_xml(utf16);
    ASSERT_NE(mixed_back, nullptr);
    EXPECT_EQ(tree_difference(mixed, *mixed_back), "");
}

// ---- Reader.

TEST(XmlReader, BuildsTheTreeInDocumentOrder)
{
    auto root = parse_xml("<?xml version=\"1.0\"?>\n<R x=\"1\"><a>one</a><B/><a>two</a>"
                          "<c><![CDATA[&amp;]]></c></R>");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->get_name(), u"R");
    EXPECT_EQ(root->get_kind(), Archi_xml_node::kind_complete);
    // Elements of the same name stay separate children in their order. They are not merged or
    // grouped.
    ASSERT_EQ(root->child_count(), 4);
    EXPECT_EQ(root->child_at(0)->get_text(), u"one");
    EXPECT_EQ(root->child_at(1)->get_kind(), Archi_xml_node::kind_complete);
    EXPECT_EQ(root->child_at(2)->get_text(), u"two");
    // The CDATA section holds the five characters of a reference literally, yet the text is the
    // ampersand. The next test sets out that rule.
    EXPECT_EQ(root->child_at(3)->get_text(), u"&");
    EXPECT_EQ(root->child_at(0)->get_parent(), root.get());
    // Children are found without regard to case: b finds B.
    EXPECT_EQ(root->find_child(u"b"), root->child_at(1));
    // An index past the last child gives null, so a loop may run until it gets one.
    EXPECT_EQ(root->child_at(4), nullptr);
    std::u16string value = u"untouched";
    // The child B does not count here, because values are looked up among the attributes. A failed
    // lookup leaves the output string as it was, so callers can set a default first.
    EXPECT_FALSE(root->get_value(u"b", value));
    EXPECT_EQ(value, u"untouched");
}

// Applies when the text starts with the ampersand. A named reference has to be the whole text, so
// one followed by x stays literal, whereas a decimal one ends at its semicolon and the rest is
// dropped: &#65;bc gives A. Hexadecimal and unknown references stay as they are.
TEST(XmlReader, LiteralTextThatBeginsWithAnAmpersandReadsAsTheReferenceItSpells)
{
    struct Case
    {
        const char* section;
        std::u16string text;
    };
    // Numbers that name no XML character stay literal: 0, the surrogate 55296 (D800), 65534
    // (FFFE), and 1114112, one past the last code point 1114111. The very long number must not
    // wrap round into a valid one. Reference 10 resolves to a line feed, which is then skipped
    // like any other.
    const Case cases[] = {
        {"&amp;", u"&"},
        {"&lt;", u"<"},
        {"&apos;", u"'"},
        {"&#65;", u"A"},
        {"&#65;bc", u"A"},
        {"&#233;", u"\u00E9"},
        {"&#65536;", u"\U00010000"},
        {"&#1114111;", u"\U0010FFFF"},
        {"&#0;", u"&#0;"},
        {"&#65534;", u"&#65534;"},
        {"&#55296;", u"&#55296;"},
        {"&#1114112;", u"&#1114112;"},
        {"&#99999999999999999999;", u"&#99999999999999999999;"},
        {"&#x41;", u"&#x41;"},
        {"&#", u"&#"},
        {"&amp;x", u"&amp;x"},
        {"&nbsp;", u"&nbsp;"},
        {"&#10;", u""},
        {"a&amp;", u"a&amp;"},
    };
    for (const Case& c : cases)
    {
        auto root = parse_xml(std::string("<r><![CDATA[") + c.section + "]]></r>");
        ASSERT_NE(root, nullptr) << c.section;
        EXPECT_EQ(root->get_text(), c.text) << c.section;
        // And it stays so through a save.
        auto back = parse_xml(bytes_of(*root));
        ASSERT_NE(back, nullptr) << c.section;
        EXPECT_EQ(tree_difference(*root, *back), "") << c.section;
    }
    // Resolved by the parser in ordinary content, references are text like any other.
    auto plain = parse_xml("<r>&amp;lt;&#38;#65;</r>");
    // &#38; is another way to write an ampersand. What the parser has decoded is not decoded
    // again, so the result still spells two references.
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->get_text(), u"&lt;&#65;");
}

// Carriage returns and line feeds disappear from text, inside CDATA too, and nothing takes their
// place: words on two lines run together. Tabs and blanks stay, even if the text has nothing else.
TEST(XmlReader, OnlyLineEndsAreSkipped)
{
    struct Case
    {
        const char* document;
        std::u16string text;
    };
    const Case cases[] = {
        {"<Site>\tSite</Site>", u"\tSite"},
        {"<r>first\r\nsecond</r>", u"firstsecond"},
        {"<r>\n\n</r>", u""},
        {"<r>  </r>", u"  "},
        {"<r><![CDATA[a\nb]]></r>", u"ab"},
    };
    for (const Case& c : cases)
    {
        auto root = parse_xml(c.document);
        ASSERT_NE(root, nullptr) << c.document;
        EXPECT_EQ(root->get_text(), c.text) << c.document;
    }
}

// Each refusal gives a null tree, an error text with a line number, and the same text printed once
// on the standard error stream.
TEST(XmlReader, RefusesBadDocumentsWithOneErrorLine)
{
    auto nested = [](std::size_t depth)
    {
        std::string text;
        for (std::size_t i = 0; i < depth; ++i)
            text += "<a>";
        for (std::size_t i = 0; i < depth; ++i)
            text += "</a>";
        return text;
    };
    struct Case
    {
        const char* what;
        std::string document;
    };
    // Entity declarations are refused whether or not they are used, which also stops nested ones
    // from multiplying: a2 would grow to 8 * 8 * 10 = 640 characters. The NUL case passes its
    // length of 10, since the string would otherwise end at the NUL byte.
    const Case cases[] = {
        {"empty", ""},
        {"blanks only", " \r\n\t "},
        {"two roots", "<a></a><b></b>"},
        {"truncated tag", "<a><b"},
        {"unclosed element", "<a><b></b>"},
        {"text after the root", "<a>text"},
        {"bad UTF-8", "<a>\xC3\x28</a>"},
        {"NUL byte", std::string("<a>x\0y</a>", 10)},
        {"undefined entity", "<a>&nope;</a>"},
        {"unquoted attribute", "<a x=1></a>"},
        {"entity declaration", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>"},
        {"unused entity declaration", "<!DOCTYPE a [<!ENTITY e \"x\">]><a/>"},
        {"expanding entities", "<!DOCTYPE a [<!ENTITY a0 \"xxxxxxxxxx\">"
                               "<!ENTITY a1 \"&a0;&a0;&a0;&a0;&a0;&a0;&a0;&a0;\">"
                               "<!ENTITY a2 \"&a1;&a1;&a1;&a1;&a1;&a1;&a1;&a1;\">]><a>&a2;</a>"},
        {"parameter entity", "<!DOCTYPE a [<!ENTITY % p \"\">]><a/>"},
        {"nesting one too deep", nested(Archi_xml_node::max_depth + 1)},
        {"nesting far too deep", nested(300000)},
    };
    for (const Case& c : cases)
    {
        Archi_xml_document document;
        // Capturing has to end before the next one begins, so each case opens and closes its own.
        testing::internal::CaptureStderr();
        Archi_xml_node* root = document.parse(c.document.data(), c.document.size());
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(root, nullptr) << c.what;
        // Has no effect on the expected null, and frees the tree if a document is accepted by
        // mistake.
        delete root;
        EXPECT_NE(document.get_error().find(" at line "), std::string::npos) << c.what;
        EXPECT_EQ(printed, document.get_error() + "\n") << c.what;
    }
    Archi_xml_document document;
    testing::internal::CaptureStderr();
    // A null buffer is refused even when the length claims 10 bytes. The message is captured just
    // to keep it out of the test output.
    Archi_xml_node* root = document.parse(nullptr, 10);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(root, nullptr);
    // A plain DOCTYPE is no refusal, and the deepest accepted nesting reads.
    EXPECT_NE(parse_xml("<!DOCTYPE a><a/>"), nullptr);
    // Together with the next line this fixes the limit from both sides: max_depth levels are read,
    // one more is not.
    EXPECT_NE(parse_xml(nested(Archi_xml_node::max_depth)), nullptr);
    EXPECT_EQ(parse_xml(nested(Archi_xml_node::max_depth + 1)), nullptr);
}

TEST(XmlReader, AnyAcceptedDocumentSurvivesAReadWriteRoundTrip)
{
    // The third from the start mixes a UTF-8 character, references and CDATA, and the fourth is
    // UTF-16 with its byte order mark. That one passes its length of 10 because every second byte
    // after the mark is zero.
    const std::string documents[] = {
        "<a/>",
        "<a x=\"&#9;&#10;&#13; y\"> lead<b>in</b>tail </a>",
        "<r>\xE2\x82\xAC &lt;&gt; <![CDATA[<raw> & ]]></r>",
        std::string("\xFF\xFE<\0\xAA\0/\0>\0", 10),
        "<!DOCTYPE r [<!ATTLIST r d CDATA \"default\">]><r/>",
        "<r>  <x>1</x>  <x>2</x>\n  </r>",
        "<r a=\"1\" b=\"2\"><s t=\"&quot;\"/>text</r>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><\xB5 \xBA=\"\xAA\">\xFF</\xB5>",
        "<r><!-- note --><?pi data?>kept</r>",
    };
    for (const std::string& text : documents)
    {
        auto first = parse_xml(text);
        ASSERT_NE(first, nullptr) << text;
        // The source text is not the yardstick, since the writer has its own layout: <a/> comes
        // out as a start and an end tag. What must hold is that the tree survives and that writing
        // it a second time gives the same bytes.
        const std::string written = bytes_of(*first);
        auto second = parse_xml(written);
        ASSERT_NE(second, nullptr) << text;
        EXPECT_EQ(tree_difference(*first, *second), "") << text;
        EXPECT_EQ(bytes_of(*second), written) << text;
    }
}

// ---- Files.

using XmlFiles = Io_sandbox;

TEST_F(XmlFiles, WritesAWholeFileAndReadsItBack)
{
    auto root = example();
    // The path is in Windows form, and the sandbox reads the same file by its relative path to
    // check the raw bytes.
    ASSERT_TRUE(root->write_file(u"C:\\User\\doc.xml"));
    EXPECT_EQ(read_posix("User/doc.xml"), bytes_of(*root));

    // The caller owns the tree that read_file returns.
    std::unique_ptr<Archi_xml_node> back(Archi_xml_document::read_file(u"C:\\User\\doc.xml"));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->find_child(u"basehotspots"), nullptr);
    EXPECT_EQ(back->find_child(u"basehotspots")->get_text(), u"1");

    // A shorter document over a longer one leaves no tail behind.
    Archi_xml_node small("s");
    ASSERT_TRUE(small.write_file(u"C:\\User\\doc.xml"));
    EXPECT_EQ(read_posix("User/doc.xml"), utf8_declaration + "\r\n<s></s>");

    // A missing folder is not created. This and an empty path are reported as false.
    EXPECT_FALSE(small.write_file(u"C:\\User\\Missing\\doc.xml"));
    EXPECT_FALSE(small.write_file(u""));
    EXPECT_EQ(Archi_xml_document::read_file(u"C:\\User\\none.xml"), nullptr);
    EXPECT_EQ(Archi_xml_document::read_file(u""), nullptr);
}

// A broken file read by its path is refused with one line on the standard error stream that
// names the file before the reader's own reason and line.
TEST_F(XmlFiles, AMalformedFileIsNamedInItsErrorLine)
{
    write_posix("User/Vellacor.xml", "<Vellacor>\r\n   <ZoneCategory>\r\n");
    testing::internal::CaptureStderr();
    Archi_xml_node* root = Archi_xml_document::read_file(u"C:\\User\\Vellacor.xml");
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(root, nullptr);
    delete root;
    EXPECT_EQ(printed, "C:\\User\\Vellacor.xml: no element found at line 3\n");
}

// The tree has to be checked in full before the file is opened for writing, because opening first
// would already have emptied the old document.
TEST_F(XmlFiles, ATreeTheWriterRefusesLeavesTheFileAsItWas)
{
    write_posix("User/doc.xml", "<old/>");
    auto root = example();
    root->add_child(new Archi_xml_node("1bad"));
    EXPECT_FALSE(root->write_file(u"C:\\User\\doc.xml"));
    EXPECT_EQ(read_posix("User/doc.xml"), "<old/>");
}

// Peeking is a quick scan and not a parse: the document may lack its end tag, attribute values
// come back with their references undecoded, and an attribute without a value is passed over. A
// start tag behind 300 blanks is not found.
TEST_F(XmlFiles, PeekRootReadsTheFirstStartTagOfAnyReadableFile)
{
    struct Case
    {
        std::string content;
        const char16_t* name; // null: no node
        std::u16string attributes;
    };
    const Case cases[] = {
        {"<?xml version=\"1.0\"?>\r\n<!-- c --><Language_File version=\"2\" x=\"a b\">",
         u"Language_File", u"version=2;x=a b;"},
        {"<root/>", u"root", u""},
        {"<r a=\"&amp;\"></r>", u"r", u"a=&amp;;"},
        {"<r a=\"1\" broken></r>", u"r", u"a=1;"},
        {"no tag at all", nullptr, u""},
        {"<unfinished", nullptr, u""},
        {"", nullptr, u""},
        {std::string(300, ' ') + "<late/>", nullptr, u""},
    };
    for (const Case& c : cases)
    {
        write_posix("User/peek.xml", c.content);
        // Read permission has to be enough for a peek. The mode is set back right after the call
        // so that the next case can overwrite the file.
        ASSERT_EQ(chmod((root() + "/User/peek.xml").c_str(), 0444), 0);
        std::unique_ptr<Archi_xml_node> node(Archi_xml_document::peek_root(u"C:\\User\\peek.xml"));
        ASSERT_EQ(chmod((root() + "/User/peek.xml").c_str(), 0644), 0);
        if (c.name == nullptr)
        {
            EXPECT_EQ(node, nullptr) << c.content;
            continue;
        }
        ASSERT_NE(node, nullptr) << c.content;
        EXPECT_EQ(node->get_name(), c.name);
        std::u16string attributes;
        // Joins names and values into one string, so a missing, extra or reordered attribute shows
        // in a single comparison.
        for (std::uint32_t i = 0; i < std::uint32_t(node->attribute_count()); ++i)
            attributes += node->attribute_at(i)->get_name() + u"=" +
                          node->attribute_at(i)->get_value() + u";";
        EXPECT_EQ(attributes, c.attributes) << c.content;
    }
    EXPECT_EQ(Archi_xml_document::peek_root(u"C:\\User\\none.xml"), nullptr);
    EXPECT_EQ(Archi_xml_document::peek_root(u""), nullptr);
}

TEST_F(XmlFiles, ReadBytesStopsAtTheEndOfTheFile)
{
    write_posix("User/short.xml", "<a/>");
    ASSERT_EQ(chmod((root() + "/User/short.xml").c_str(), 0444), 0);
    GSHandle handle = BMAllocateHandle(256, 2, 0);
    // Asking for more than the file holds succeeds: 4 of the 256 bytes come from the file, and the
    // byte after them is zero.
    ASSERT_TRUE(Archi_xml_document::read_bytes(u"C:\\User\\short.xml", handle, 256));
    EXPECT_EQ(std::string(*handle, 5), std::string("<a/>\0", 5));
    ASSERT_TRUE(Archi_xml_document::read_bytes(u"C:\\User\\short.xml", handle, 2));
    EXPECT_FALSE(Archi_xml_document::read_bytes(u"", handle, 2));
    EXPECT_FALSE(Archi_xml_document::read_bytes(u"C:\\User\\none.xml", handle, 2));
    // The handle has room for 1 byte and 4 are asked for, so the read is refused rather than run
    // past the block.
    GSHandle tiny = BMAllocateHandle(1, 2, 0);
    EXPECT_FALSE(Archi_xml_document::read_bytes(u"C:\\User\\short.xml", tiny, 4));
    BMKillHandle(&tiny);
    BMKillHandle(&handle);
}

} // namespace
