// Reading the host's call records, and turning the host's report of an edit into an edit
// request. Nothing here calls the host.

#include "framework/base/event.h"

#include "platform/api/fourcc.h"

#include <cstring>

namespace Archi_frame
{

namespace
{

using platform::api::fourcc;

// Copies the bytes out instead of casting the pointer, so the field needs no particular alignment.
// T must be trivially copyable. Nothing is checked here: callers test the record for null first,
// and the offset counts bytes.
template <class T> T read_at(const void* record, std::size_t offset)
{
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof value);
    return value;
}

} // namespace

std::int32_t Archi_import_event::get_file_type() const
{
    return record == nullptr ? -1 : record->file_type_reference;
}

std::int32_t Archi_import_event::get_file_code() const
{
    return record == nullptr ? -1 : record->code;
}

std::u16string Archi_import_event::get_file_name() const
{
    // Both pointers are tested because building a string from a null pointer is undefined. The
    // result is a copy and outlives the record.
    if (record == nullptr || record->file_name == nullptr)
    {
        return std::u16string();
    }
    return std::u16string(record->file_name);
}

std::uint16_t Archi_menu_event::get_menu_id() const
{
    return record == nullptr ? 0 : record->menu_list_id;
}

std::int16_t Archi_menu_event::get_menu_item() const
{
    return record == nullptr ? 0 : record->item;
}

// Kinds 7, 9 and 10 come with a record; an event made without one answers zeros rather than
// reading through a null pointer.

std::uint32_t Archi_event_7::get_code() const
{
    return record == nullptr ? 0 : read_at<std::uint32_t>(record, 0);
}

std::int32_t Archi_event_7::get_value() const
{
    return record == nullptr ? 0 : read_at<std::int32_t>(record, 4);
}

std::int32_t Archi_notification_event::get_notify_code() const
{
    return record == nullptr ? -1 : static_cast<std::int32_t>(record->code);
}

std::int32_t Archi_notification_event::get_element_type() const
{
    return record == nullptr ? 0 : static_cast<std::int32_t>(record->header.type);
}

platform::api::Host_guid Archi_notification_event::get_element_guid() const
{
    return record == nullptr ? platform::api::Host_guid() : record->header.guid;
}

platform::api::Element_header Archi_notification_event::get_element_header() const
{
    return record == nullptr ? platform::api::Element_header() : record->header;
}

std::uint64_t Archi_notification_event::get_notify_param() const
{
    return record == nullptr ? 0 : record->parameter;
}

platform::api::Host_guid Archi_event_9::get_guid() const
{
    // Reads sizeof(Host_guid) bytes from byte 8, so the record must reach at least that far.
    return record == nullptr ? platform::api::Host_guid()
                             : read_at<platform::api::Host_guid>(record, 8);
}

Archi_edit_record edit_record_from_host(const platform::api::Notification_edit_record& host)
{
    Archi_edit_record edit;
    // Set before the branches, so an operation that is not followed also returns with the flag at
    // 1.
    edit.flag = 1;
    const std::uint32_t code = host.operation;
    if (code == fourcc("DRAG"))
    {
        // The begin point is left untouched at zero, so the end point is the displacement itself:
        // dx 3, dy 4, height 1 gives (0,0,0) to (3,4,1).
        edit.end_x = host.dx;
        edit.end_y = host.dy;
        edit.end_z = host.height;
    }
    else if (code == fourcc("ROTZ"))
    {
        // The angle is expressed by two points seen from the origin: begin lies one unit along +x,
        // end one unit along the rotated direction. With origin (10,5), cos 0 and sin 1, begin is
        // (11,5) and end (10,6), a quarter turn.
        edit.origin_x = host.origin_x;
        edit.origin_y = host.origin_y;
        edit.begin_x = host.origin_x + 1.0;
        edit.begin_y = host.origin_y;
        edit.end_x = host.origin_x + host.rotation_cos;
        edit.end_y = host.origin_y + host.rotation_sin;
    }
    else if (code == fourcc("MIRR"))
    {
        // Begin and end are two points on the mirror axis; the origin fields stay unset. Origin
        // (2,3) with axis (0,1) gives (2,3) to (2,4).
        edit.begin_x = host.origin_x;
        edit.begin_y = host.origin_y;
        edit.end_x = host.origin_x + host.axis_x;
        edit.end_y = host.origin_y + host.axis_y;
    }
    else if (code == fourcc("STRE") || code == fourcc("RSIZ") || code == fourcc("PDST"))
    {
        // Horizontal operations: the host's height is not passed on.
        edit.end_x = host.dx;
        edit.end_y = host.dy;
    }
    else if (code == fourcc("ELEV") || code == fourcc("VSTR") || code == fourcc("PHST"))
    {
        // Vertical operations: dx and dy are not passed on.
        edit.end_z = host.height;
    }
    else if (code != fourcc("GENE"))
    {
        // An operation the add-on does not follow: no operation, only the flag.
        return edit;
    }
    // Reached by the followed codes only, GENE among them, which brings no points.
    edit.operation = code;
    return edit;
}

} // namespace Archi_frame
