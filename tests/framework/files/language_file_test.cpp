/*
 * Checks how the language file is loaded, changed and written back, with an installed copy beside
 * the module and a user copy below the user folder. Constructing the object already loads, so
 * files and read faults must be in place before it. The user copy is taken first, and the
 * installed one when there is no user copy. A change of language goes to the user copy alone.
 * Alerts are compared by their full text, since that tells the kinds of failure apart.
 */
#include "framework/files/language_file.h"

#include "files_fixture.h"
#include "platform/io/io_codes.h"
#include "platform/io/sandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Archi_frame::Archi_language_file;

class LanguageFile : public Files_fixture
{
  protected:
    const std::string installed_file = std::string(installed_folder) + "/Vellacor_Language.xml";
    const std::string user_file = std::string(user_folder) + "/Vellacor_Language.xml";
};

// The second language sits in an element called Any and is still expected in the list: entries
// count by their place under Avaliable_Languages, not by their tag.
const char* const valid_file =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Language_File>\r\n"
    "  <Avaliable_Languages>\r\n    <Avaliable_Language>English</Avaliable_Language>\r\n"
    "    <Any>Deutsch</Any>\r\n  </Avaliable_Languages>\r\n"
    "  <Default_Language>English</Default_Language>\r\n"
    "  <Current_Language>Deutsch</Current_Language>\r\n"
    "  <Show_on_Startup>false</Show_on_Startup>\r\n</Language_File>\r\n";

TEST_F(LanguageFile, TheInstalledCopyIsReadWhenTheUserHasNone)
{
    sandbox().write_posix(installed_file, valid_file);
    Archi_language_file file;
    EXPECT_TRUE(file.is_loaded());
    EXPECT_EQ(file.get_languages(), (std::vector<std::u16string>{u"English", u"Deutsch"}));
    EXPECT_EQ(file.get_default_language(), u"English");
    EXPECT_EQ(file.get_current_language(), u"Deutsch");
    EXPECT_FALSE(file.get_show_on_startup());
    EXPECT_EQ(file.get_installed_path(), u"C:\\App\\Add-Ons\\VellacorTools\\Vellacor_Language.xml");
    // Loading alone creates no user copy; that waits for a successful set_language.
    EXPECT_FALSE(sandbox().posix_exists(user_file));
    EXPECT_TRUE(host().alerts().empty());
}

TEST_F(LanguageFile, AnUnreadableUserCopyGivesTheDefaultsAndIsLeftAsItWas)
{
    // A valid installed copy is laid out as well, to show that a damaged user copy is not passed
    // over in its favour: the current language becomes the default English, not Deutsch.
    sandbox().write_posix(installed_file, valid_file);
    sandbox().write_posix(user_file, "<Language_File><Current_Language>Fran");
    Archi_language_file file;
    EXPECT_FALSE(file.is_loaded());
    ASSERT_EQ(alert_messages(),
              (std::vector<std::string>{
                  "Error Parsing Language File. Language will Default to English."}));
    EXPECT_EQ(host().alerts()[0].alert.title, "Error");
    EXPECT_EQ(file.get_languages(), (std::vector<std::u16string>{u"English"}));
    EXPECT_EQ(file.get_current_language(), u"English");
    EXPECT_TRUE(file.get_show_on_startup());
    EXPECT_EQ(sandbox().read_posix(user_file), "<Language_File><Current_Language>Fran");

    // Trying again does not pile up the default language.
    EXPECT_FALSE(file.load());
    EXPECT_EQ(file.get_languages(), (std::vector<std::u16string>{u"English"}));
}

TEST_F(LanguageFile, ARootOfAnotherNameIsInvalidAndChangesNothing)
{
    // The root differs only in case, so its name is compared exactly. The text itself parses, and
    // the outcome differs from a parse error: another alert, and no default English filled in.
    sandbox().write_posix(installed_file,
                          "<language_file><Current_Language>X</Current_Language></language_file>");
    Archi_language_file file;
    EXPECT_FALSE(file.is_loaded());
    EXPECT_EQ(alert_messages(), (std::vector<std::string>{
                                    "Invalid Language File. Language will Default to English."}));
    EXPECT_TRUE(file.get_current_language().empty());
    EXPECT_TRUE(file.get_languages().empty());
    EXPECT_FALSE(sandbox().posix_exists(user_file));
    // X stands in the rejected text as the current language, but the list is empty, so it cannot
    // be chosen and nothing is written.
    EXPECT_FALSE(file.set_language(u"X"));
    EXPECT_FALSE(sandbox().posix_exists(user_file));
}

TEST_F(LanguageFile, OnlyTheExactTextTrueShowsTheChoiceAtStart)
{
    // A capital T is enough to give false, though the file loads. The flag is true when the
    // defaults are used, so false here comes from the text.
    sandbox().write_posix(installed_file,
                          "<Language_File><Show_on_Startup>True</Show_on_Startup></Language_File>");
    Archi_language_file file;
    EXPECT_TRUE(file.is_loaded());
    EXPECT_FALSE(file.get_show_on_startup());
}

// Expected bytes after choosing the third name with spaces around it. The letter U+00E7 is written
// by its decimal number, 14 * 16 + 7 = 231. The list keeps the name without spaces, while the
// current language keeps them.
const char* const written_file =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Language_File>\r\n"
    "  <Avaliable_Languages>\r\n"
    "    <Avaliable_Language>English</Avaliable_Language>\r\n"
    "    <Avaliable_Language>Deutsch</Avaliable_Language>\r\n"
    "    <Avaliable_Language>Fran&#231;ais &amp; Co</Avaliable_Language>\r\n"
    "  </Avaliable_Languages>\r\n"
    "  <Default_Language>English</Default_Language>\r\n"
    "  <Current_Language> Fran&#231;ais &amp; Co </Current_Language>\r\n"
    "  <Show_on_Startup>false</Show_on_Startup>\r\n</Language_File>\r\n";

// The entries use the tags A, B and C, yet the rewritten file gives them one common tag: the text
// is built anew from the loaded values, not edited in place.
const char* const three_languages =
    "<Language_File><Avaliable_Languages><A>English</A><B>Deutsch</B>"
    "<C>Fran&#231;ais &amp; Co</C></Avaliable_Languages>"
    "<Default_Language>English</Default_Language>"
    "<Current_Language>Deutsch</Current_Language>"
    "<Show_on_Startup>false</Show_on_Startup></Language_File>";

TEST_F(LanguageFile, SetLanguageComparesTrimmedNamesAndWritesTheWholeFile)
{
    sandbox().write_posix(installed_file, three_languages);
    Archi_language_file file;
    ASSERT_TRUE(file.is_loaded());
    EXPECT_TRUE(file.set_language(u" Fran\u00E7ais & Co "));
    EXPECT_EQ(file.get_current_language(), u" Fran\u00E7ais & Co ");
    EXPECT_TRUE(host().alerts().empty());
    // The chosen name is written as given; every name is ASCII once escaped.
    EXPECT_EQ(sandbox().read_posix(user_file), written_file);
    EXPECT_EQ(sandbox().read_posix(installed_file), three_languages);

    // The written copy reads back; the user copy now wins over the installed one.
    Archi_language_file again;
    EXPECT_TRUE(again.is_loaded());
    EXPECT_EQ(again.get_languages(), file.get_languages());
    EXPECT_FALSE(again.get_show_on_startup());
    EXPECT_EQ(Archi_language_file::user_location(), file.get_user_path());
    EXPECT_EQ(Archi_language_file::installed_location(), file.get_installed_path());
}

TEST_F(LanguageFile, ANameNotListedChangesNothingAndSaysSo)
{
    sandbox().write_posix(installed_file, three_languages);
    Archi_language_file file;
    // Trimming does not extend to case: english differs from the listed English and is refused.
    EXPECT_FALSE(file.set_language(u"english"));
    EXPECT_EQ(alert_messages(),
              (std::vector<std::string>{
                  "The Given language is not avaliable, the language could not be changed."}));
    const DG_alert& shown = host().alerts()[0].alert;
    EXPECT_EQ(shown.type, 0xFFFF);
    EXPECT_EQ(shown.title, "Error");
    EXPECT_EQ(shown.button_count(), 1);
    EXPECT_EQ(shown.buttons[0], "OK");
    EXPECT_EQ(file.get_current_language(), u"Deutsch");
    EXPECT_FALSE(sandbox().posix_exists(user_file));
}

// Every failing step of the write leaves the user's copy as it was; the choice stays in memory.
TEST_F(LanguageFile, AFailedWriteKeepsTheOldCopyAndTheChoiceInMemory)
{
    const IO::Faults::Operation failures[] = {IO::Faults::OpenOperation, IO::Faults::WriteOperation,
                                              IO::Faults::SyncOperation,
                                              IO::Faults::RenameOperation};
    for (IO::Faults::Operation failure : failures)
    {
        sandbox().write_posix(user_file, three_languages);
        Archi_language_file file;
        ASSERT_TRUE(file.is_loaded());
        host().clear_alerts();
        // The fault is set after the load, which must succeed, and cleared before the sandbox
        // reads the file back.
        IO::Faults::Inject(failure, IO::OutOfResources);
        EXPECT_FALSE(file.set_language(u"English")) << failure;
        IO::Faults::Clear();
        EXPECT_EQ(alert_messages(),
                  (std::vector<std::string>{
                      "Failed to update the language file, the language could not be changed."}))
            << failure;
        EXPECT_EQ(file.get_current_language(), u"English");
        EXPECT_EQ(sandbox().read_posix(user_file), three_languages) << failure;
    }
}

// A copy that cannot be read is never replaced by the defaults: it stays byte for byte until a
// successful choice of language writes the file.
TEST_F(LanguageFile, ACopyThatCannotBeReadStaysUntilALanguageIsChosen)
{
    // The length is given because of the embedded zero byte, at which a plain C string would end:
    // 15 characters of the tag plus 5 more bytes make 20.
    const std::string broken = std::string("<Language_File>\0\r\r\n\xff", 20);
    sandbox().write_posix(installed_file, three_languages);
    sandbox().write_posix(user_file, broken);
    Archi_language_file file;
    EXPECT_FALSE(file.is_loaded());
    EXPECT_EQ(file.get_languages(), (std::vector<std::u16string>{u"English"}));
    EXPECT_EQ(sandbox().read_posix(user_file), broken);

    // Deutsch is listed in the installed copy only; after the failed load the list holds just
    // English, so the choice is refused and the broken bytes stay.
    EXPECT_FALSE(file.set_language(u"Deutsch"));
    EXPECT_EQ(sandbox().read_posix(user_file), broken);
    // The first accepted choice replaces the broken bytes with the defaults, one language and a
    // startup flag of true, plus the chosen name with its trailing space.
    EXPECT_TRUE(file.set_language(u"English "));
    EXPECT_EQ(sandbox().read_posix(user_file),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Language_File>\r\n"
              "  <Avaliable_Languages>\r\n"
              "    <Avaliable_Language>English</Avaliable_Language>\r\n"
              "  </Avaliable_Languages>\r\n"
              "  <Default_Language>English</Default_Language>\r\n"
              "  <Current_Language>English </Current_Language>\r\n"
              "  <Show_on_Startup>true</Show_on_Startup>\r\n</Language_File>\r\n");
}

TEST_F(LanguageFile, AReadThatFailsIsTriedAgainByTheNextLoad)
{
    sandbox().write_posix(user_file, three_languages);
    // Set before construction, since the constructor does the first load.
    IO::Faults::InjectReadError(IO::OutOfResources);
    Archi_language_file file;
    EXPECT_FALSE(file.is_loaded());
    EXPECT_EQ(alert_messages(),
              (std::vector<std::string>{
                  "Error Parsing Language File. Language will Default to English."}));
    EXPECT_EQ(sandbox().read_posix(user_file), three_languages);
    IO::Faults::Clear();
    EXPECT_TRUE(file.load());
    // Three and not four: the successful load replaces the default English instead of adding to
    // it.
    EXPECT_EQ(file.get_languages().size(), 3u);
    EXPECT_EQ(file.get_current_language(), u"Deutsch");
}

} // namespace
