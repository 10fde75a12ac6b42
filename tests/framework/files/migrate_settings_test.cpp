// The move of the old settings file into the configuration file, in the sandbox where the
// add-on lies at C:\App\Add-Ons\VellacorTools and the user's settings below C:\User.

#include "framework/files/migrate_settings.h"

#include "files_fixture.h"
#include "framework/app/application.h"
#include "framework/base/text_convert.h"
#include "framework/files/config_file.h"
#include "platform/io/file_system.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Archi_frame::Archi_config_file;

// The migration from the folder the application names, as the add-on runs it.
void migrate_settings()
{
    Archi_frame::migrate_settings(Archi_frame::Archi_application::instance().get_addons_folder());
}

class MigrateSettings : public Files_fixture
{
  protected:
    const std::string old_file = "App/Add-Ons/VelsoraTools.ini";
    const std::string user_file = std::string(user_folder) + "/VelsoraTools.xml";
    const std::string installed_file = std::string(installed_folder) + "/VelsoraTools.xml";

    // The configuration file as the add-on reads it afterwards.
    std::string role(const std::string& key)
    {
        Archi_config_file config;
        EXPECT_TRUE(config.read(false));
        std::string code = "(none)";
        config.get_zone_category(Archi_frame::to_wstring(key), code);
        return code;
    }
    std::int32_t hotspots()
    {
        Archi_config_file config;
        EXPECT_TRUE(config.read(false));
        return config.get_base_hotspots();
    }
};

TEST_F(MigrateSettings, CopiesTheRolesAndTheBaseHotspots)
{
    const std::string old_settings = "; settings of the old tools\r\n"
                                     "\r\n"
                                     "ZONECAT-Impermeable = Paved\r\n"
                                     "zonecat-Building=Main\r\n"
                                     "   \r\n"
                                     ";ZoneCat-Site=Commented\r\n"
                                     "ZoneCat-Site=Lot\r\n"
                                     "BaseHotspots=4\r\n"
                                     "Language=en\r\n";
    sandbox().write_posix(old_file, old_settings);
    migrate_settings();
    ASSERT_TRUE(sandbox().posix_exists(user_file));
    EXPECT_EQ(role("Impermeable"), "Paved");
    EXPECT_EQ(role("Building"), "Main");
    EXPECT_EQ(role("Site"), "Lot");
    EXPECT_EQ(role("Language"), "(none)");
    EXPECT_EQ(hotspots(), 4);
    EXPECT_EQ(sandbox().read_posix(old_file), old_settings); // the old file stays as it was
    EXPECT_TRUE(host().alerts().empty());
}

TEST_F(MigrateSettings, AHotspotCountThatIsNoNumberBecomes0)
{
    sandbox().write_posix(old_file, "basehotspots=abc\r\n");
    migrate_settings();
    Archi_config_file config;
    ASSERT_TRUE(config.read(false));
    const Archi_frame::Archi_xml_node* node = config.get_document()->find_child(u"BaseHotspots");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->get_text(), u"0");
}

TEST_F(MigrateSettings, WithoutTheOldFileNothingHappens)
{
    sandbox().write_posix(installed_file, "<Vellacor><broken></Vellacor>");
    migrate_settings();
    EXPECT_FALSE(sandbox().posix_exists(user_file));
    EXPECT_TRUE(host().alerts().empty()); // the broken configuration file was not even read
}

TEST_F(MigrateSettings, RunsOnceAndNeverOverNewerSettings)
{
    sandbox().write_posix(old_file, "ZoneCat-Building=Old\r\nBaseHotspots=2\r\n");
    migrate_settings();
    ASSERT_EQ(role("Building"), "Old");
    {
        // The user changes the setting afterwards.
        Archi_config_file config;
        ASSERT_TRUE(config.read(false));
        config.set_zone_category(u"Building", u"New");
        config.set_base_hotspots(7);
        ASSERT_TRUE(config.write(false));
    }
    const std::string saved = sandbox().read_posix(user_file);
    migrate_settings();
    EXPECT_EQ(sandbox().read_posix(user_file), saved);
    EXPECT_EQ(role("Building"), "New");
    EXPECT_EQ(hotspots(), 7);
}

TEST_F(MigrateSettings, AnInstalledConfigurationFileTakesTheOldValuesIntoTheUsersCopy)
{
    sandbox().write_posix(installed_file,
                          "<Vellacor><ZoneCategory><Site>Default</Site></ZoneCategory>"
                          "<Other>kept</Other></Vellacor>");
    sandbox().write_posix(old_file, "ZoneCat-Building=Main\r\n");
    migrate_settings();
    EXPECT_EQ(role("Site"), "Default");
    EXPECT_EQ(role("Building"), "Main");
    EXPECT_NE(sandbox().read_posix(user_file).find("<Other>kept</Other>"), std::string::npos);
    EXPECT_EQ(sandbox().read_posix(installed_file).find("Main"), std::string::npos);
}

TEST_F(MigrateSettings, ReadsTheOldFileItFound)
{
    // The host's application folder lies elsewhere and holds another file of the same name:
    // the one beside the add-on's folder is the one that was found, so it is the one read.
    sandbox().write_posix(old_file, "ZoneCat-Site=Beside the add-on\r\n");
    sandbox().write_posix("Other/Add-Ons/VelsoraTools.ini", "ZoneCat-Site=Elsewhere\r\n");
    IO::fileSystem.SetSpecialLocation(IO::FileSystem::ApplicationFolder, IO::Location("C:\\Other"));
    migrate_settings();
    EXPECT_EQ(role("Site"), "Beside the add-on");
}

TEST_F(MigrateSettings, AConfigurationFileThatDoesNotParseStopsIt)
{
    sandbox().write_posix(installed_file, "<Vellacor><broken></Vellacor>");
    sandbox().write_posix(old_file, "ZoneCat-Site=Lot\r\n");
    migrate_settings();
    EXPECT_FALSE(sandbox().posix_exists(user_file));
    ASSERT_EQ(alert_messages().size(), 1u); // the configuration file's own read error
    EXPECT_EQ(sandbox().read_posix(installed_file), "<Vellacor><broken></Vellacor>");
}

TEST_F(MigrateSettings, EntriesThatCannotBeTakenOverAreSkipped)
{
    sandbox().write_posix(old_file, "ZoneCat-=Nameless\r\n"
                                    "ZoneCat-Two Words=Spaced\r\n"
                                    "ZoneCat-<x>=Markup\r\n"
                                    "ZoneCat-FloorSpaceRatio=Ratio\r\n"
                                    "BaseHotspots=-3\r\n");
    migrate_settings();
    // The file written still reads, with the one role an element can be named after.
    EXPECT_EQ(role("FloorSpaceRatio"), "Ratio");
    EXPECT_EQ(hotspots(), 1); // none written
    const std::string written = sandbox().read_posix(user_file);
    EXPECT_EQ(written.find("Nameless"), std::string::npos);
    EXPECT_EQ(written.find("Spaced"), std::string::npos);
    EXPECT_EQ(written.find("Markup"), std::string::npos);
    EXPECT_TRUE(host().alerts().empty());
}

} // namespace
