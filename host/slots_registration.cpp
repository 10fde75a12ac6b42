// Registration slots: the menu, the file type and the library-part subtype the add-on
// registers while the host starts.

#include "host/slot_groups.h"

#include <cstring>

namespace host
{

namespace api = platform::api;

namespace
{

// Takes the add-on's registrations and keeps them in the host. Each slot function passes the call
// to record_slot_call, answers err_no_host without a host and, where it takes a record,
// err_bad_argument for a null one, then hands over to the Host method of the same name. Those
// methods count the start call or append the record to a list, and install_registration_slots puts
// the slot functions in the table.
std::string extension_text(const api::File_type_registration* record)
{
    if (record == nullptr)
        return "(null)";
    // The field need not be terminated; never read past it.
    return std::string(record->extension,
                       strnlen(record->extension, api::file_type_extension_size));
}

Host_result register_start(std::uint32_t value)
{
    Host* host = record_slot_call(api::slot_host_register_start, "host_register_start");
    return host == nullptr ? api::err_no_host : host->register_start(value);
}

Host_result register_menu(const api::Menu_registration* record)
{
    Host* host = record_slot_call(api::slot_host_register_menu, "host_register_menu");
    if (host == nullptr)
        return api::err_no_host;
    return record == nullptr ? api::err_bad_argument : host->register_menu(*record);
}

Host_result register_file_type(const api::File_type_registration* record)
{
    // The extension text is built before the null test on the record, which is why extension_text
    // has to accept null itself.
    Host* host = record_slot_call(api::slot_host_register_file_type, "host_register_file_type", 0,
                                  {extension_text(record)});
    if (host == nullptr)
        return api::err_no_host;
    return record == nullptr ? api::err_bad_argument : host->register_file_type(*record);
}

Host_result register_subtype(const api::Subtype_registration* record)
{
    Host* host = record_slot_call(api::slot_host_register_subtype, "host_register_subtype");
    if (host == nullptr)
        return api::err_no_host;
    return record == nullptr ? api::err_bad_argument : host->register_subtype(*record);
}

} // namespace

// The value has no effect; only the number of calls is kept.
Host_result Host::register_start(std::uint32_t /*value*/)
{
    ++register_starts;
    return api::err_ok;
}

Host_result Host::register_menu(const api::Menu_registration& record)
{
    menus.push_back(record);
    return api::err_ok;
}

Host_result Host::register_file_type(const api::File_type_registration& record)
{
    // strnlen returns the full field size when it finds no 0 in the field. Both tests come before
    // the push_back, so a refused record leaves the list unchanged.
    if (strnlen(record.extension, api::file_type_extension_size) == api::file_type_extension_size)
        return api::err_bad_argument; // an extension text without its terminating 0
    // Only the reference is compared: two records with the same extension and different references
    // are both kept.
    for (const api::File_type_registration& known : file_types)
        if (known.reference == record.reference)
            return api::err_bad_argument; // the reference number names one file type
    file_types.push_back(record);
    return api::err_ok;
}

// Unlike file types, subtypes are not checked for duplicates, so registering one twice lists it
// twice.
Host_result Host::register_subtype(const api::Subtype_registration& record)
{
    subtypes.push_back(record);
    return api::err_ok;
}

void install_registration_slots(api::Host_function_table& table)
{
    // Outside the class these names mean the free functions above, not the Host methods, which
    // need an object and could not fill a slot.
    put_slot<api::slot_host_register_start>(table, register_start);
    put_slot<api::slot_host_register_menu>(table, register_menu);
    put_slot<api::slot_host_register_file_type>(table, register_file_type);
    put_slot<api::slot_host_register_subtype>(table, register_subtype);
}

} // namespace host
