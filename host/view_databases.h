#pragma once

// The databases the view markers own: each section marker (type 25), elevation marker (33),
// detail (32) and worksheet (35) has a window of its own, named by the 8-byte database
// identifier in its record (@1296 for sections and elevations, @1176 for details and
// worksheets). A worksheet or detail placed without one, or standing in the project as opened,
// gets a new database (a section or elevation marker names its window itself); the lists ('GSDI', 'GEDI', 'GDDI', 'GWDI') answer those of the markers that stand,
// in type and index order; deleting a marker closes its database, and the floor plan becomes
// current when that database was. A marker brought back by an undo brings its database back.

#include "host/environment_store.h"
#include "host/host.h"
#include "platform/api/element_records.h"

#include <cstdint>

#include <nlohmann/json.hpp>

namespace host
{

// The database kind of the marker type (2 section, 10 elevation, 3 detail, 12 worksheet), or 0.
std::uint32_t view_database_kind(std::uint32_t element_type);
// The database the marker's record names (all zero for an element that is no marker).
env::Database_info view_database_of(const platform::api::element::Element_record& record);
void name_view_database(platform::api::element::Element_record& record,
                        const env::Database_info& database);
// A worksheet or detail that names no database yet gets a new one.
void open_view_database(Host& host, platform::api::element::Element_record& record);
// The element store's hook for a deleted marker.
void close_view_database(Host& host, const platform::api::element::Element_record& record);

// After an undo took markers away: a current database or front window whose marker no longer
// stands goes back to the floor plan.
void close_orphan_view_databases(Host& host);

// The databases of the markers that stand, for the result document: "sections", "elevations",
// "details" and "worksheets", each a list of identifiers [i16 @8, i16 @10, u32 @12].
nlohmann::ordered_json view_databases_result(Host& host);

// The four list codes of slot 57.
void install_view_database_lists(Host& host);

} // namespace host
