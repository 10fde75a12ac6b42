// The files that the records of kind-1 and kind-2 events name.

#include "framework/base/event.h"
#include "framework/files/file.h"
#include "platform/io/location.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace Archi_frame;
namespace api = platform::api;

namespace
{

TEST(EventFile, AnImportWithoutARecordOrLocationGivesTheEmptyFile)
{
    EXPECT_FALSE(Archi_import_event().get_file().has_location());
    api::Import_record record;
    EXPECT_FALSE(Archi_import_event(&record).get_file().has_location());
}

TEST(EventFile, TheImportFileKeepsItsOwnCopyOfTheLocation)
{
    auto location = std::make_unique<IO::Location>("C:\\Survey\\points.xyz");
    api::Import_record record;
    record.location = location.get();
    // The event lives only inside the lambda and the location is freed right after it, so the path
    // read below can come only from a copy held by the file.
    Archi_file file = [&]
    {
        Archi_import_event event(&record);
        return event.get_file();
    }();
    location.reset(); // the host's location goes with the event
    ASSERT_TRUE(file.has_location());
    EXPECT_EQ(file.get_path(), "C:\\Survey\\points.xyz");
    EXPECT_EQ(file.get_name(), "points");
}

TEST(EventFile, AKind1RecordNamesItsFileAtByte16)
{
    EXPECT_FALSE(Archi_event_1().get_location_file().has_location());

    // The record is built as raw bytes: the location pointer is copied to byte 16, where its 8
    // bytes on a 64-bit platform end the 24-byte record. The differing address below shows that
    // the file holds its own location.
    const IO::Location location("C:\\Data\\site.txt");
    unsigned char record[24] = {};
    const IO::Location* pointer = &location;
    std::memcpy(record + 16, &pointer, sizeof pointer);
    const Archi_file file = Archi_event_1(record).get_location_file();
    EXPECT_EQ(file.get_path(), "C:\\Data\\site.txt");
    EXPECT_NE(file.get_location(), &location);

    // With all bytes zero the pointer is null, which gives the empty file.
    unsigned char empty[24] = {};
    EXPECT_FALSE(Archi_event_1(empty).get_location_file().has_location());
}

} // namespace
