#pragma once

// A host fixture that adds library parts to the stand-in's library by type, name, default
// sizes, the absolute-size detail and hotspots.

#include "host/element_store.h"
#include "host/library_parts.h"
#include "host/project_store.h"
#include "support/host_fixture.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Library_part_fixture : public Host_fixture
{
  protected:
    host::Element_store& store() { return host::element_store(host()); }

    // The new part's 1-based index.
    std::int32_t add(std::uint32_t type, const std::string& name, double a, double b,
                     bool absolute = false, std::vector<host::Part_hotspot> spots = {})
    {
        host::Project_part part;
        part.type = type;
        part.name = std::u16string(name.begin(), name.end());
        part.default_a = a;
        part.default_b = b;
        part.absolute_size = absolute;
        part.hotspots = std::move(spots);
        return host::add_library_part(host(), std::move(part));
    }
};
