#include "framework/files/language_file.h"

#include "files_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Archi_frame::Archi_language_file;

class Language_file : public Files_fixture
{
  protected:
    const std::string installed_file = std::string(installed_folder) + "/Vellacor_Language.xml";
    const std::string user_file = std::string(user_folder) + "/Vellacor_Language.xml";
};

const char* const valid_file =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Language_File>\r\n"
    "  <Avaliable_Languages>\r\n    <Avaliable_Language>English</Avaliable_Language>\r\n"
    "    <Any>Deutsch</Any>\r\n  </Avaliable_Languages>\r\n"
    "  <Default_Language>English</Default_Language>\r\n"
    "  <Current_Language>Deutsch</Current_Language>\r\n"
    "  <Show_on_Startup>false</Show_on_Startup>\r\n</Language_File>\r\n";

TEST_F(Language_file, TheInstalledCopyIsReadWhenTheUserHasNone)
{
    sandbox().write_posix(installed_file, valid_file);
    Archi_language_file file;
    EXPECT_TRUE(file.is_loaded());
    EXPECT_EQ(file.get_languages(), (std::vector<std::u16string>{u"English", u"Deutsch"}));
    EXPECT_EQ(file.get_default_language(), u"English");
    EXPECT_EQ(file.get_current_language(), u"Deutsch");
    EXPECT_FALSE(file.get_show_on_startup());
    EXPECT_EQ(file.get_installed_path(), u"C:\\App\\Add-Ons\\VellacorTools\\Vellacor_Language.xml");
    EXPECT_FALSE(sandbox().posix_exists(user_file));
    EXPECT_TRUE(host().alerts().empty());
}

TEST_F(Language_file, AnUnreadableUserCopyGivesTheDefaultsAndIsLeftAsItWas)
{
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

TEST_F(Language_file, ARootOfAnotherNameIsInvalidAndChangesNothing)
{
    sandbox().write_posix(installed_file,
                          "<language_file><Current_Language>X</Current_Language></language_file>");
    Archi_language_file file;
    EXPECT_FALSE(file.is_loaded());
    EXPECT_EQ(alert_messages(), (std::vector<std::string>{
                                    "Invalid Language File. Language will Default to English."}));
    EXPECT_TRUE(file.get_current_language().empty());
    EXPECT_TRUE(file.get_languages().empty());
}

TEST_F(Language_file, OnlyTheExactTextTrueShowsTheChoiceAtStart)
{
    sandbox().write_posix(installed_file,
                          "<Language_File><Show_on_Startup>True</Show_on_Startup></Language_File>");
    Archi_language_file file;
    EXPECT_TRUE(file.is_loaded());
    EXPECT_FALSE(file.get_show_on_startup());
}

} // namespace
