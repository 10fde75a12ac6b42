#pragma once

// The in-process host with stored add-on data set up as a test needs it: any version, sign and
// bytes, and the host's answers to loads and stores. Also the stored form of the add-on's own
// declaration ("Project Settings\Section Gridlines" = 1), 85 bytes.

#include "framework/files/data_node.h"
#include "framework/files/data_tree.h"
#include "host/project_store.h"
#include "platform/api/slots.h"
#include "support/host_fixture.h"

#include <cstdint>
#include <string>

namespace data_test
{

// Root count 1; the Vector "Project Settings" (typename "4", listname "Number", limit2list)
// with one child, the Number "Section Gridlines" = 1 with the same fields.
inline const std::string declaration_bytes("\x01\x00\x00\x00"
                                           "Project Settings\0"
                                           "\x06\x00\x00\x00"
                                           "4\0Number\0"
                                           "\x01\x00\x00"
                                           "\0\0\0"
                                           "\x01\x00\x00\x00"
                                           "Section Gridlines\0"
                                           "\x04\x00\x00\x00"
                                           "4\0Number\0"
                                           "\x01\x00\x00"
                                           "\0\0\0"
                                           "\x01\x00\x00\x00",
                                           85);

class Data_fixture : public Host_fixture
{
  protected:
    host::Project_store& project() { return host::project_store(host()); }

    // The project's stored add-on data under the empty name.
    void put_stored(const std::string& bytes, std::int32_t version = 100,
                    std::uint16_t sign = 0x5757)
    {
        project().addon_data[""] = {version, sign, bytes};
    }
    // The host's add-on data load (slot 310) answers the code from now on, handing nothing over.
    void refuse_loads(platform::api::Host_result code) { project().addon_load_answer = code; }
    bool has_stored() { return project().addon_data.count("") != 0; }
    std::string stored_bytes() { return has_stored() ? project().addon_data[""].bytes : "(none)"; }
    std::size_t stores() { return host().count_calls(platform::api::slot_host_addon_data_store); }
    std::size_t report_count() { return host().report_lines().size(); }
    std::string last_report()
    {
        return host().report_lines().empty() ? "" : host().report_lines().back().text;
    }
};

} // namespace data_test
