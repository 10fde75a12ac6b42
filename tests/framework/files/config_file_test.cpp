#include "framework/files/config_file.h"

#include "files_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace
{

using Archi_frame::Archi_config_file;

class Config_file : public Files_fixture
{
  protected:
    const std::string user_file = std::string(user_folder) + "/VelsoraTools.xml";
    const std::string installed_file = std::string(installed_folder) + "/VelsoraTools.xml";
    const std::string user_path =
        "C:\\User\\Graphisoft\\VellacorTools\\ArchiCAD 14\\VelsoraTools.xml";
    const std::string installed_path = "C:\\App\\Add-Ons\\VellacorTools\\VelsoraTools.xml";
};

TEST_F(Config_file, PathsLieInTheUserFolderAndBesideTheAddOn)
{
    Archi_config_file config;
    EXPECT_EQ(config.installed_path(), installed_path);
    EXPECT_EQ(config.user_path(), user_path);
    EXPECT_TRUE(sandbox().posix_exists(user_folder));
}

TEST_F(Config_file, WithoutAnyFileANewDocumentIsWrittenToTheUserCopy)
{
    Archi_config_file config;
    ASSERT_TRUE(config.read(true));
    ASSERT_TRUE(config.has_document());
    EXPECT_EQ(config.get_document()->get_name(), u"Vellacor");
    std::string code;
    EXPECT_FALSE(config.get_zone_category("Site", code));
    EXPECT_EQ(config.get_base_hotspots(), 1);
    ASSERT_TRUE(config.set_zone_category("Site", "Lot"));
    ASSERT_TRUE(config.set_zone_category("site", "Plot"));
    ASSERT_TRUE(config.set_base_hotspots(3));
    ASSERT_TRUE(config.write(true));
    EXPECT_EQ(sandbox().read_posix(user_file),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Vellacor>\r\n"
              "   <ZoneCategory>\r\n      <Site>Plot</Site>\r\n   </ZoneCategory>\r\n"
              "   <BaseHotspots>3</BaseHotspots>\r\n</Vellacor>");
    EXPECT_TRUE(host().alerts().empty());
}

TEST_F(Config_file, TheInstalledCopyIsReadUntilTheUserHasOne)
{
    sandbox().write_posix(installed_file,
                          "<Settings><ZoneCategory><Building> Main\r</Building></ZoneCategory>"
                          "<Other keep=\"yes\">text</Other></Settings>");
    Archi_config_file config;
    ASSERT_TRUE(config.read(true));
    std::string code;
    ASSERT_TRUE(config.get_zone_category("building", code));
    EXPECT_EQ(code, "Main");
    ASSERT_TRUE(config.set_zone_category("Impermeable", "Paved"));
    ASSERT_TRUE(config.write(true));
    const std::string written = sandbox().read_posix(user_file);
    EXPECT_NE(written.find("<Settings>"), std::string::npos);
    EXPECT_NE(written.find("<Other keep=\"yes\">text</Other>"), std::string::npos);
    EXPECT_NE(written.find("<Impermeable>Paved</Impermeable>"), std::string::npos);
    EXPECT_EQ(sandbox().read_posix(installed_file).find("Paved"), std::string::npos);

    // From now on the user's copy wins.
    sandbox().write_posix(installed_file, "<Vellacor><BaseHotspots>9</BaseHotspots></Vellacor>");
    Archi_config_file again;
    ASSERT_TRUE(again.read(true));
    EXPECT_EQ(again.get_base_hotspots(), 1);
    ASSERT_TRUE(again.get_zone_category("Impermeable", code));
    EXPECT_EQ(code, "Paved");
}

TEST_F(Config_file, AUserCopyThatDoesNotParseIsReportedAndNotReplacedByTheInstalledOne)
{
    sandbox().write_posix(installed_file, "<Vellacor><BaseHotspots>4</BaseHotspots></Vellacor>");
    sandbox().write_posix(user_file, "<Vellacor><BaseHotspots>4</Base");
    Archi_config_file quiet;
    EXPECT_FALSE(quiet.read(false));
    EXPECT_TRUE(host().alerts().empty());
    Archi_config_file config;
    EXPECT_FALSE(config.read(true));
    EXPECT_FALSE(config.has_document());
    EXPECT_FALSE(config.set_zone_category("Site", "x"));
    EXPECT_FALSE(config.set_base_hotspots(2));
    ASSERT_EQ(alert_messages().size(), 1u);
    EXPECT_EQ(alert_messages()[0],
              "An error has occurred while reading the configuration file '" + user_path + "'.");
    EXPECT_EQ(host().alerts()[0].alert.title, "Vellacor Landovar");
    // Nothing to write: the damaged copy stays as it was.
    EXPECT_TRUE(config.write(true));
    EXPECT_EQ(sandbox().read_posix(user_file), "<Vellacor><BaseHotspots>4</Base");
}

TEST_F(Config_file, BaseHotspotsMustBeAWholeNumber)
{
    struct Case
    {
        const char* text;
        std::int32_t value;
    };
    const Case cases[] = {{"-3", -3}, {"12", 12}, {"2.5", 1}, {"word", 1},
                          {"", 1},    {" 5", 1},  {"7-", 1}};
    for (const Case& c : cases)
    {
        sandbox().write_posix(user_file,
                              std::string("<V><BaseHotspots>") + c.text + "</BaseHotspots></V>");
        Archi_config_file config;
        ASSERT_TRUE(config.read(true)) << c.text;
        EXPECT_EQ(config.get_base_hotspots(), c.value) << c.text;
    }
}

TEST_F(Config_file, AWriteThatFailsIsReported)
{
    Archi_config_file config;
    ASSERT_TRUE(config.read(true));
    config.set_base_hotspots(2);
    sandbox().write_posix(user_file, "<Vellacor></Vellacor>");
    ASSERT_EQ(chmod((sandbox().root() + "/" + user_file).c_str(), 0444), 0);
    EXPECT_FALSE(config.write(false));
    EXPECT_TRUE(host().alerts().empty());
    EXPECT_FALSE(config.write(true));
    ASSERT_EQ(alert_messages().size(), 1u);
    EXPECT_EQ(alert_messages()[0].rfind("An error occurred while writing configuration settings "
                                        "to '" +
                                            user_path +
                                            "'. Please check that the file is not marked as "
                                            "read-only. \r\n\r\n",
                                        0),
              0u);
    EXPECT_EQ(sandbox().read_posix(user_file), "<Vellacor></Vellacor>");
}

} // namespace
