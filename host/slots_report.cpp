// The report window: the lines the add-on writes, with their flag.

#include "host/slot_groups.h"

namespace host
{

namespace api = platform::api;

namespace
{

Host_result write_report(const char* text, std::uint32_t flag)
{
    Host* host =
        record_slot_call(api::slot_host_write_report, "host_write_report", 0, {logged_text(text)});
    return host == nullptr ? api::err_no_host : host->write_report(text, flag);
}

} // namespace

Host_result Host::write_report(const char* text, std::uint32_t flag)
{
    if (text == nullptr)
        return api::err_bad_argument;
    report.push_back({text, flag});
    return api::err_ok;
}

void install_report_slots(api::Host_function_table& table)
{
    put_slot<api::slot_host_write_report>(table, write_report);
}

} // namespace host
