/*
 * Reads, changes and saves the settings on a sandboxed disk, with the host's alerts recorded. Most
 * tests put raw bytes at the user or installed path, read them, query or set values, write, and
 * then compare the bytes or read again through a fresh object. A read takes the user's copy if
 * there is one, then the installed copy, then an empty new document, while a write goes to the
 * user's copy alone. Sets need a document, so a read must have succeeded before them. The flag
 * given to read and write decides whether a failure raises an alert.
 */
#include "framework/files/config_file.h"

#include "files_fixture.h"

#include "framework/files/file.h"
#include "platform/io/io_codes.h"
#include "platform/io/sandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{

using Archi_frame::Archi_config_file;

// Each file is spelled twice: the posix path is for the sandbox, which plants and inspects the
// bytes, and the Windows path is what the config class answers and puts into its alerts.
class ConfigFile : public Files_fixture
{
  protected:
    const std::string user_file = std::string(user_folder) + "/VelsoraTools.xml";
    const std::string installed_file = std::string(installed_folder) + "/VelsoraTools.xml";
    const std::string user_path =
        "C:\\User\\Graphisoft\\VellacorTools\\ArchiCAD 14\\VelsoraTools.xml";
    const std::string installed_path = "C:\\App\\Add-Ons\\VellacorTools\\VelsoraTools.xml";
};

TEST_F(ConfigFile, PathsLieInTheUserFolderAndBesideTheAddOn)
{
    Archi_config_file config;
    EXPECT_EQ(config.installed_path(), installed_path);
    EXPECT_EQ(config.user_path(), user_path);
    // The folder is expected to exist although nothing has been read or written yet.
    EXPECT_TRUE(sandbox().posix_exists(user_folder));
}

TEST_F(ConfigFile, WithoutAnyFileANewDocumentIsWrittenToTheUserCopy)
{
    Archi_config_file config;
    ASSERT_TRUE(config.read(true));
    ASSERT_TRUE(config.has_document());
    EXPECT_EQ(config.get_document()->get_name(), u"Vellacor");
    std::string code;
    EXPECT_FALSE(config.get_zone_category(u"Site", code));
    // With no BaseHotspots element the answer is 1, the same value that unusable texts give
    // further down.
    EXPECT_EQ(config.get_base_hotspots(), 1);
    ASSERT_TRUE(config.set_zone_category(u"Site", u"Lot"));
    // Differs from the first key in case only, so it replaces the code and adds no second element.
    // The file below keeps the first spelling, Site, with the last value, Plot.
    ASSERT_TRUE(config.set_zone_category(u"site", u"Plot"));
    ASSERT_TRUE(config.set_base_hotspots(3));
    ASSERT_TRUE(config.write(true));
    // Compared byte for byte: line ends are CR LF, each level is indented by three spaces, and
    // nothing follows the closing root tag.
    EXPECT_EQ(sandbox().read_posix(user_file),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Vellacor>\r\n"
              "   <ZoneCategory>\r\n      <Site>Plot</Site>\r\n   </ZoneCategory>\r\n"
              "   <BaseHotspots>3</BaseHotspots>\r\n</Vellacor>");
    EXPECT_TRUE(host().alerts().empty());
}

TEST_F(ConfigFile, TheInstalledCopyIsReadUntilTheUserHasOne)
{
    // The root is called Settings here, not Vellacor. Any root name is accepted, and a save must
    // keep it together with elements the class does not use.
    sandbox().write_posix(installed_file,
                          "<Settings><ZoneCategory><Building> Main\r</Building></ZoneCategory>"
                          "<Other keep=\"yes\">text</Other></Settings>");
    Archi_config_file config;
    ASSERT_TRUE(config.read(true));
    std::string code;
    ASSERT_TRUE(config.get_zone_category(u"building", code));
    // The space before the code and the carriage return after it are gone.
    EXPECT_EQ(code, "Main");
    ASSERT_TRUE(config.set_zone_category(u"Impermeable", u"Paved"));
    ASSERT_TRUE(config.write(true));
    const std::string written = sandbox().read_posix(user_file);
    EXPECT_NE(written.find("<Settings>"), std::string::npos);
    EXPECT_NE(written.find("<Other keep=\"yes\">text</Other>"), std::string::npos);
    EXPECT_NE(written.find("<Impermeable>Paved</Impermeable>"), std::string::npos);
    // The change goes to the user's copy only; the installed file must stay as it was.
    EXPECT_EQ(sandbox().read_posix(installed_file).find("Paved"), std::string::npos);

    // From now on the user's copy wins.
    sandbox().write_posix(installed_file, "<Vellacor><BaseHotspots>9</BaseHotspots></Vellacor>");
    Archi_config_file again;
    ASSERT_TRUE(again.read(true));
    // The answer is 1 and not 9: the two copies are not merged. A value absent from the user's
    // copy falls back to the default, even if the installed copy holds one.
    EXPECT_EQ(again.get_base_hotspots(), 1);
    ASSERT_TRUE(again.get_zone_category(u"Impermeable", code));
    EXPECT_EQ(code, "Paved");
}

TEST_F(ConfigFile, AUserCopyThatDoesNotParseIsReportedAndNotReplacedByTheInstalledOne)
{
    sandbox().write_posix(installed_file, "<Vellacor><BaseHotspots>4</BaseHotspots></Vellacor>");
    sandbox().write_posix(user_file, "<Vellacor><BaseHotspots>4</Base");
    Archi_config_file quiet;
    // The user's copy is cut off inside a tag. The read must fail instead of falling back to the
    // installed copy, which is well formed, since a later save would then overwrite the user's
    // settings.
    EXPECT_FALSE(quiet.read(false));
    EXPECT_TRUE(host().alerts().empty());
    Archi_config_file config;
    EXPECT_FALSE(config.read(true));
    EXPECT_FALSE(config.has_document());
    // Without a document there is nothing to change, so both sets are refused.
    EXPECT_FALSE(config.set_zone_category(u"Site", u"x"));
    EXPECT_FALSE(config.set_base_hotspots(2));
    // One alert in all, raised by the second object; the quiet read added none.
    ASSERT_EQ(alert_messages().size(), 1u);
    EXPECT_EQ(alert_messages()[0],
              "An error has occurred while reading the configuration file '" + user_path + "'.");
    EXPECT_EQ(host().alerts()[0].alert.title, "Vellacor Landovar");
    // Nothing to write: the damaged copy stays as it was.
    EXPECT_TRUE(config.write(true));
    EXPECT_EQ(sandbox().read_posix(user_file), "<Vellacor><BaseHotspots>4</Base");
}

TEST_F(ConfigFile, BaseHotspotsMustBeAWholeNumber)
{
    // A text that is refused gives 1, so the rows expecting 1 are the refusals. The row "4<a/>2"
    // gives 42 because the pieces of text around the child element are joined before the test. The
    // lowest value is spelled -2147483647 - 1 because 2147483648 alone does not fit an int.
    struct Case
    {
        const char* text;
        std::int32_t value;
    };
    // The integer test sees the text as it stands, so whitespace around the number makes it
    // none; so does a value beyond 32 bits.
    const Case cases[] = {{"-3", -3},
                          {"12", 12},
                          {"2.5", 1},
                          {"word", 1},
                          {"", 1},
                          {" 5", 1},
                          {"7-", 1},
                          {"\t8\r\n ", 1},
                          {"5 5", 1},
                          {"<a/> 6 ", 1},
                          {"4<a/>2", 42},
                          {"-", 1},
                          {"  ", 1},
                          {"2147483647", 2147483647},
                          {"-2147483648", -2147483647 - 1},
                          {"2147483648", 1},
                          {"-2147483649", 1},
                          {"99999999999999999999", 1}};
    for (const Case& c : cases)
    {
        sandbox().write_posix(user_file,
                              std::string("<V><BaseHotspots>") + c.text + "</BaseHotspots></V>");
        Archi_config_file config;
        // A bad number does not spoil the document: the read succeeds and only the query falls
        // back.
        ASSERT_TRUE(config.read(true)) << c.text;
        EXPECT_EQ(config.get_base_hotspots(), c.value) << c.text;
    }
}

TEST_F(ConfigFile, AWriteThatFailsIsReported)
{
    Archi_config_file config;
    ASSERT_TRUE(config.read(true));
    config.set_base_hotspots(2);
    // The file is made after the read, so the object still holds its own new document. It has to
    // exist before chmod can make it read-only.
    sandbox().write_posix(user_file, "<Vellacor></Vellacor>");
    ASSERT_EQ(chmod((sandbox().root() + "/" + user_file).c_str(), 0444), 0);
    EXPECT_FALSE(config.write(false));
    EXPECT_TRUE(host().alerts().empty());
    EXPECT_FALSE(config.write(true));
    ASSERT_EQ(alert_messages().size(), 1u);
    // rfind from position 0 matches only at the start, so this pins the message up to the blank
    // line and leaves open what follows it.
    EXPECT_EQ(alert_messages()[0].rfind("An error occurred while writing configuration settings "
                                        "to '" +
                                            user_path +
                                            "'. Please check that the file is not marked as "
                                            "read-only. \r\n\r\n",
                                        0),
              0u);
    // Two failed writes must leave the old bytes untouched.
    EXPECT_EQ(sandbox().read_posix(user_file), "<Vellacor></Vellacor>");
}

TEST_F(ConfigFile, AKeyThatIsNoXmlNameIsRefusedAndTheFileStaysReadable)
{
    Archi_config_file config;
    ASSERT_TRUE(config.read(true));
    // None of these can name an XML element: empty, with a space, a markup character, a leading
    // digit, and a '>' or a quote inside. Written out, they would give a file the next read could
    // not parse.
    for (const char16_t* key : {u"", u"two words", u"<", u"1st", u"a>b", u"x\"y"})
    {
        EXPECT_FALSE(config.set_zone_category(key, u"code"));
        // Nothing is made for a refused key, not even the roles' element.
        EXPECT_EQ(config.get_document()->child_count(), 0);
    }
    // The refusals leave the object usable: a proper key is still taken, saved and read back.
    ASSERT_TRUE(config.set_zone_category(u"Site", u"Lot"));
    ASSERT_TRUE(config.write(true));
    Archi_config_file again;
    ASSERT_TRUE(again.read(true));
    std::string code;
    ASSERT_TRUE(again.get_zone_category(u"Site", code));
    EXPECT_EQ(code, "Lot");
    EXPECT_TRUE(host().alerts().empty());
}

TEST_F(ConfigFile, AnInterruptedSaveKeepsTheSettingsOnDisk)
{
    const std::string old_settings =
        "<Vellacor><ZoneCategory><Site>Lot</Site></ZoneCategory></Vellacor>";
    sandbox().write_posix(user_file, old_settings);
    Archi_config_file config;
    ASSERT_TRUE(config.read(true));
    ASSERT_TRUE(config.set_base_hotspots(5));
    // The fault hits the first write only. Nothing resets it, yet the second write below succeeds.
    IO::Faults::Inject(IO::Faults::WriteOperation, IO::OutOfResources);
    EXPECT_FALSE(config.write(true));
    EXPECT_EQ(alert_messages().size(), 1u);
    // The old settings must be complete and not cut short, so a save may not empty the file before
    // the new text is written.
    EXPECT_EQ(sandbox().read_posix(user_file), old_settings);
    std::vector<std::string> names;
    // Lists the folder to show that the failed save left no second file behind. The names come
    // without their extension.
    Archi_frame::Archi_file(user_path).get_parent().enumerate(names, false, "");
    EXPECT_EQ(names, std::vector<std::string>{"VelsoraTools"});
    // The failed write did not lose the change, so a retry on the same object saves the 5.
    ASSERT_TRUE(config.write(true));
    Archi_config_file again;
    ASSERT_TRUE(again.read(true));
    EXPECT_EQ(again.get_base_hotspots(), 5);
}

TEST_F(ConfigFile, ALatin1FileWithNamesOnlyLatin1CarriesStaysReadableAfterASave)
{
    // The element and attribute names hold bytes above 0x7F, which are letters in Latin-1 but do
    // not form valid UTF-8 as they stand. A save that mixed up the two encodings would produce a
    // file that no longer parses.
    sandbox().write_posix(user_file, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                                     "<Vellacor><Se\xF1\xAA \xB5=\"1\">x</Se\xF1\xAA>"
                                     "<BaseHotspots>2<\xBA/></BaseHotspots></Vellacor>");
    // The first round reads the Latin-1 original, the second reads what the first one saved. A
    // different number each time shows that the value comes from that round's save.
    for (std::uint32_t hotspots : {7u, 8u})
    {
        Archi_config_file config;
        ASSERT_TRUE(config.read(true));
        ASSERT_TRUE(config.set_base_hotspots(hotspots));
        ASSERT_TRUE(config.write(true));
        Archi_config_file again;
        ASSERT_TRUE(again.read(true));
        EXPECT_EQ(again.get_base_hotspots(), std::int32_t(hotspots));
        ASSERT_TRUE(again.has_document());
        // Looked up by characters, not bytes, so the name must have been decoded correctly and not
        // merely carried along.
        ASSERT_NE(again.get_document()->find_child(u"Se\u00F1\u00AA"), nullptr);
    }
    EXPECT_TRUE(host().alerts().empty());
}

TEST_F(ConfigFile, ACodeAfterATabReadsWithoutIt)
{
    // One code has a tab before it, the other sits on a line of its own between line ends. Both
    // must come back bare, or they would not compare equal to the plain code.
    sandbox().write_posix(user_file,
                          "<Vellacor><ZoneCategory><Site>\tSite</Site>"
                          "<Building>\r\n\tMain\r\n</Building></ZoneCategory></Vellacor>");
    Archi_config_file config;
    ASSERT_TRUE(config.read(true));
    std::string code;
    ASSERT_TRUE(config.get_zone_category(u"Site", code));
    EXPECT_EQ(code, "Site");
    ASSERT_TRUE(config.get_zone_category(u"Building", code));
    EXPECT_EQ(code, "Main");
}

TEST_F(ConfigFile, TheFixedNamesAndASignedBaseHotspotsCount)
{
    // These names are asked for without an object. They are the parts that appear in the fixture's
    // user path.
    EXPECT_EQ(Archi_config_file::file_name(), "VelsoraTools.xml");
    EXPECT_EQ(Archi_config_file::folder_name(), "VellacorTools");
    EXPECT_EQ(Archi_config_file::company_folder(), "Graphisoft");
    EXPECT_EQ(Archi_config_file::host_folder(), "ArchiCAD 14");
    Archi_config_file config;
    ASSERT_TRUE(config.read(true));
    // The sign must survive both the write and the integer test of the next read.
    ASSERT_TRUE(config.set_base_hotspots(-3));
    ASSERT_TRUE(config.write(true));
    Archi_config_file again;
    ASSERT_TRUE(again.read(true));
    EXPECT_EQ(again.get_base_hotspots(), -3);
}

TEST_F(ConfigFile, ATrailingLineFeedStaysInACodeAndKeysMatchWithoutRegardToCase)
{
    sandbox().write_posix(user_file, "<Vellacor><ZoneCategory><SITE> \tLot\r</SITE>"
                                     "</ZoneCategory><Keep>1</Keep></Vellacor>");
    Archi_config_file config;
    ASSERT_TRUE(config.read(true));
    std::string code;
    ASSERT_TRUE(config.get_zone_category(u"site", code));
    EXPECT_EQ(code, "Lot");
    // The reader drops line ends from texts, so a line feed comes only from a set.
    ASSERT_TRUE(config.set_zone_category(u"Building", u" Main\n\r "));
    // Trimming stops at the line feed. From the end of " Main\n\r " the space and the carriage
    // return go, the line feed stays, and the leading space goes too, which leaves "Main\n".
    ASSERT_TRUE(config.get_zone_category(u"building", code));
    EXPECT_EQ(code, "Main\n");
    // Matches the SITE element already in the file. The element keeps its spelling and the last
    // value wins, so Plot never reaches the disk.
    ASSERT_TRUE(config.set_zone_category(u"Site", u"Plot"));
    ASSERT_TRUE(config.set_zone_category(u"Site", u"Plan"));
    ASSERT_TRUE(config.write(true));
    const std::string written = sandbox().read_posix(user_file);
    EXPECT_NE(written.find("<SITE>Plan</SITE>"), std::string::npos) << written;
    EXPECT_EQ(written.find("Plot"), std::string::npos);
    EXPECT_NE(written.find("<Keep>1</Keep>"), std::string::npos);
}

// Copies that do not read: the alert names the file, nothing is taken from it, and it is not
// rewritten. Copies that read but hold a role in an unexpected shape answer the role missing.
TEST_F(ConfigFile, BadCopiesAreReportedOrAnswerTheRoleMissingAndAreNeverRewritten)
{
    std::string nested;
    for (int i = 0; i < 2000; ++i)
        nested += "<a>";
    // Plain text, an empty file, a cut document, two roots and a lone byte order mark. An empty
    // file counts as a copy that failed to read, not as a missing one, which would have led to a
    // new document and a successful read.
    const char* unreadable[] = {"not xml at all", "", "<Vellacor><ZoneCategory><Site>Lo",
                                "<A/><B/>", "\xEF\xBB\xBF"};
    for (const std::string text : unreadable)
    {
        SCOPED_TRACE(text);
        host().clear_calls();
        // Counted anew for each row, so alerts from earlier rows do not matter.
        const std::size_t alerts_before = host().alerts().size();
        sandbox().write_posix(user_file, text);
        Archi_config_file config;
        EXPECT_FALSE(config.read(true));
        ASSERT_EQ(host().alerts().size(), alerts_before + 1);
        EXPECT_EQ(host().alerts().back().alert.message,
                  "An error has occurred while reading the configuration file '" + user_path +
                      "'.");
        std::string code;
        EXPECT_FALSE(config.get_zone_category(u"Site", code));
        // With no document there is nothing to save, which counts as success and leaves the bad
        // bytes in place.
        EXPECT_TRUE(config.write(true));
        EXPECT_EQ(sandbox().read_posix(user_file), text);
    }
    sandbox().write_posix(user_file, nested);
    {
        Archi_config_file config;
        EXPECT_FALSE(config.read(false)) << "nested too deep";
        EXPECT_EQ(sandbox().read_posix(user_file), nested);
    }
    // The code must be an element directly inside ZoneCategory. Here it is bare text, an
    // attribute, an element one level too deep, and an element outside ZoneCategory. The documents
    // themselves are well formed, so the read succeeds.
    const char* missing[] = {
        "<V><ZoneCategory>Site</ZoneCategory></V>",
        "<V><ZoneCategory site=\"Lot\"/></V>",
        "<V><ZoneCategory><Other><Site>Lot</Site></Other></ZoneCategory></V>",
        "<V><Site>Lot</Site></V>",
    };
    for (const char* text : missing)
    {
        SCOPED_TRACE(text);
        sandbox().write_posix(user_file, text);
        Archi_config_file config;
        ASSERT_TRUE(config.read(true));
        std::string code;
        EXPECT_FALSE(config.get_zone_category(u"Site", code));
    }
    // A role element with markup inside answers its own text only.
    sandbox().write_posix(user_file,
                          "<V><ZoneCategory><Site>L<b>x</b>ot</Site></ZoneCategory></V>");
    Archi_config_file config;
    ASSERT_TRUE(config.read(true));
    std::string code;
    ASSERT_TRUE(config.get_zone_category(u"Site", code));
    // Checks only that the child's text is left out, not how the pieces around it are joined.
    EXPECT_EQ(code.find('x'), std::string::npos) << code;
}

} // namespace
