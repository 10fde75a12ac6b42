// The data tree in the project's add-on data: the stored form, written by store and read by load.
//
//   root count      i32, the number of top-level records
//   node record     name, kind (i32), typename, listname, limit2list, islocked, isnull (a byte
//                   each), unitofmeasure, minimum, maximum, then by kind: the value text (0 to
//                   3), the number truncated to an i32 (4), the number as a double (5), the
//                   child count (i32) and the children's records (6), nothing (any other kind)
//
// Texts are their bytes and a zero byte; numbers are in the order of the record's platform sign.

#include "framework/base/host_api.h"
#include "framework/base/text_convert.h"
#include "framework/files/data_buffer.h"
#include "framework/files/data_tree.h"
#include "platform/api/slots.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace Archi_frame
{

namespace api = platform::api;
namespace pr = platform::api::project;

namespace
{

std::string hex_text(Host_result code)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(code));
    return text;
}

bool is_text_kind(std::int32_t kind)
{
    return kind >= Archi_data_node::kind_string && kind <= Archi_data_node::kind_list;
}

std::int32_t whole_number(double number)
{
    const double truncated = std::trunc(number);
    if (std::isnan(truncated))
        return 0;
    if (truncated >= double(INT32_MAX))
        return INT32_MAX;
    if (truncated <= double(INT32_MIN))
        return INT32_MIN;
    return std::int32_t(truncated);
}

// Whether the list nests Vectors deeper than the stored form takes (`depth` is the level of the
// list's own records); stops looking at the first level too deep.
bool too_deep(const Archi_data_list* list, std::int32_t depth)
{
    for (std::int32_t i = 0; i < Archi_data_list::count(list); ++i)
    {
        const Archi_data_node* node = list->at(std::size_t(i));
        if (node == nullptr || node->get_kind() != Archi_data_node::kind_vector ||
            Archi_data_list::count(node->child_list()) == 0)
            continue;
        if (depth >= Archi_data_tree::max_depth || too_deep(node->child_list(), depth + 1))
            return true;
    }
    return false;
}

bool fail(Archi_data_tree::Read_fault& fault, std::string reason, std::int32_t offset)
{
    fault.reason = std::move(reason);
    fault.offset = offset;
    return false;
}

bool read_text_field(Archi_data_buffer& reader, std::string& out, const char* field,
                     Archi_data_tree::Read_fault& fault)
{
    const std::int32_t at = reader.get_read_position();
    if (reader.read_text(out))
        return true;
    return fail(fault,
                reader.bytes_left() == 0 ? std::string("the data ends before the ") + field
                                         : std::string("the ") + field +
                                               " runs to the end of the data without its zero byte",
                at);
}

template <class Value>
bool read_number_field(Archi_data_buffer& reader, bool (Archi_data_buffer::*read)(Value&),
                       Value& out, const char* field, Archi_data_tree::Read_fault& fault)
{
    const std::int32_t at = reader.get_read_position();
    if ((reader.*read)(out))
        return true;
    return fail(fault, std::string("the data ends inside the ") + field, at);
}

// A count of records that the bytes left can hold at all.
bool check_count(const Archi_data_buffer& reader, std::int32_t count, const char* what,
                 std::int32_t at, Archi_data_tree::Read_fault& fault)
{
    if (count >= 0 && count <= reader.bytes_left() / Archi_data_tree::least_record)
        return true;
    if (count < 0)
        return fail(fault, std::string("the ") + what + " " + string_from_int(count) +
                               " is negative",
                    at);
    return fail(fault,
                std::string("the ") + what + " " + string_from_int(count) + " is more than the " +
                    string_from_int(reader.bytes_left()) + " bytes left can hold",
                at);
}

} // namespace

// ---- Writing.

void Archi_data_tree::write_node(Archi_data_buffer& writer, const Archi_data_node& node)
{
    writer.write_text(node.key())
        .write_int(node.get_kind())
        .write_text(node.get_typename())
        .write_text(node.get_listname())
        .write_bool(node.get_limit2list())
        .write_bool(node.get_islocked())
        .write_bool(node.get_isnull())
        .write_text(node.get_unitofmeasure())
        .write_text(node.get_minimum())
        .write_text(node.get_maximum());
    const std::int32_t kind = node.get_kind();
    if (is_text_kind(kind))
        writer.write_text(node.raw_value());
    else if (kind == Archi_data_node::kind_number)
        writer.write_int(whole_number(node.raw_number()));
    else if (kind == Archi_data_node::kind_decimal)
        writer.write_double(node.raw_number());
    else if (kind == Archi_data_node::kind_vector)
        write_list(writer, node.child_list());
}

void Archi_data_tree::write_list(Archi_data_buffer& writer, const Archi_data_list* list)
{
    std::int32_t present = 0;
    for (std::int32_t i = 0; i < Archi_data_list::count(list); ++i)
        present += list->at(std::size_t(i)) != nullptr ? 1 : 0;
    writer.write_int(present);
    for (std::int32_t i = 0; i < Archi_data_list::count(list); ++i)
        if (const Archi_data_node* node = list->at(std::size_t(i)))
            write_node(writer, *node);
}

bool Archi_data_tree::store()
{
    if (!stores_in_project())
    {
        changed = false;
        store_error.clear();
        return true;
    }
    if (too_deep(root.get(), 1))
    {
        store_error =
            "the project data is nested deeper than " + string_from_int(max_depth) + " levels";
        return false;
    }
    Archi_data_buffer writer;
    write_list(writer, root.get());
    if (!writer.good())
    {
        store_error = "there is not enough memory for the project data";
        return false;
    }
    const GSSize length = writer.size();
    if (record.data == nullptr)
        record.data = BMAllocateHandle(length, 2, 0);
    else if (BMReallocHandle(record.data, length, 2, 0) == nullptr)
    {
        store_error = "there is not enough memory for the project data";
        return false;
    }
    if (record.data == nullptr)
    {
        store_error = "there is not enough memory for the project data";
        return false;
    }
    if (length > 0)
        std::memcpy(*record.data, writer.data(), std::size_t(length));
    record.platform_sign = pr::platform_sign_native;
    const Host_result status = host_call<api::slot_host_addon_data_store>(&record, "");
    if (status != api::err_ok)
    {
        store_error = "the host did not keep the project data (error " + hex_text(status) + ")";
        return false;
    }
    store_error.clear();
    changed = false;
    return true;
}

// ---- Reading.

bool Archi_data_tree::read_node(Archi_data_buffer& reader, Archi_data_list& list,
                                std::int32_t depth, Read_fault& fault)
{
    const std::int32_t start = reader.get_read_position();
    if (depth > max_depth)
        return fail(fault,
                    "the records are nested deeper than " + string_from_int(max_depth) + " levels",
                    start);
    std::string name, type_name, list_name, unit, minimum, maximum;
    std::int32_t kind = 0;
    bool limit2list = false, is_locked = false, is_null = false;
    if (!read_text_field(reader, name, "name", fault) ||
        !read_number_field(reader, &Archi_data_buffer::read_int, kind, "kind", fault) ||
        !read_text_field(reader, type_name, "typename", fault) ||
        !read_text_field(reader, list_name, "listname", fault) ||
        !read_number_field(reader, &Archi_data_buffer::read_bool, limit2list, "flags", fault) ||
        !read_number_field(reader, &Archi_data_buffer::read_bool, is_locked, "flags", fault) ||
        !read_number_field(reader, &Archi_data_buffer::read_bool, is_null, "flags", fault) ||
        !read_text_field(reader, unit, "unitofmeasure", fault) ||
        !read_text_field(reader, minimum, "minimum", fault) ||
        !read_text_field(reader, maximum, "maximum", fault))
        return false;

    std::unique_ptr<Archi_data_node> node;
    if (is_text_kind(kind))
    {
        std::string value;
        if (!read_text_field(reader, value, "value", fault))
            return false;
        node = std::make_unique<Archi_data_node>(std::move(name), std::move(value), type_name,
                                                 list_name, limit2list, is_locked, kind, is_null);
        node->set_unitofmeasure(std::move(unit));
        node->set_minimum(std::move(minimum));
        node->set_maximum(std::move(maximum));
    }
    else if (kind == Archi_data_node::kind_number)
    {
        std::int32_t value = 0;
        if (!read_number_field(reader, &Archi_data_buffer::read_int, value, "number", fault))
            return false;
        node = std::make_unique<Archi_data_node>(std::move(name), value, type_name, list_name,
                                                 limit2list, is_locked, unit, minimum, maximum,
                                                 is_null);
    }
    else if (kind == Archi_data_node::kind_decimal)
    {
        double value = 0.0;
        if (!read_number_field(reader, &Archi_data_buffer::read_double, value, "decimal", fault))
            return false;
        node = std::make_unique<Archi_data_node>(std::move(name), value, type_name, list_name,
                                                 limit2list, is_locked, unit, minimum, maximum,
                                                 is_null);
    }
    else if (kind == Archi_data_node::kind_vector)
    {
        const std::int32_t at = reader.get_read_position();
        std::int32_t count = 0;
        if (!read_number_field(reader, &Archi_data_buffer::read_int, count, "child count", fault) ||
            !check_count(reader, count, "child count", at, fault))
            return false;
        auto children = std::make_unique<Archi_data_list>();
        for (std::int32_t i = 0; i < count; ++i)
            if (!read_node(reader, *children, depth + 1, fault))
                return false;
        node = std::make_unique<Archi_data_node>(std::move(name), std::move(children), type_name,
                                                 list_name, limit2list, is_locked, is_null);
        node->set_unitofmeasure(std::move(unit));
        node->set_minimum(std::move(minimum));
        node->set_maximum(std::move(maximum));
    }
    else
    {
        // A kind the tree carries without a value: it is written without one.
        node = std::make_unique<Archi_data_node>(Archi_data_node::of_kind(std::move(name), kind));
        node->set_typename(type_name);
        node->set_listname(list_name);
        node->set_flags(limit2list, is_locked, is_null);
        node->set_unitofmeasure(std::move(unit));
        node->set_minimum(std::move(minimum));
        node->set_maximum(std::move(maximum));
    }
    list.append(std::move(node));
    return true;
}

bool Archi_data_tree::load()
{
    const std::int32_t version = record.version;
    pr::Addon_data_record stored;
    const Host_result asked = host_call<api::slot_host_addon_data_get>(&stored, "");
    BMKillHandle(&stored.data); // the description only; a host may hand a handle with it
    if (asked != api::err_ok || stored.version != version)
        return false;

    Read_fault fault;
    auto list = std::make_unique<Archi_data_list>();
    bool whole = false;
    if (record.data == nullptr)
        record.data = BMAllocateHandle(1, 2, 0);
    const Host_result fetched = record.data == nullptr
                                    ? api::err_memory
                                    : host_call<api::slot_host_addon_data_load>(&record, "");
    record.version = version;
    Archi_data_buffer reader;
    std::int32_t count = 0;
    if (fetched != api::err_ok || record.data == nullptr)
        fail(fault, "the host did not hand over the stored data (error " + hex_text(fetched) + ")",
             0);
    else if (!reader.load_handle(record.data, record.platform_sign, 0))
        fail(fault, "there is not enough memory to read the stored data", 0);
    else if (read_number_field(reader, &Archi_data_buffer::read_int, count, "root count", fault) &&
             check_count(reader, count, "root count", 0, fault))
    {
        whole = true;
        for (std::int32_t i = 0; i < count && whole; ++i)
            whole = read_node(reader, *list, 1, fault);
        if (whole && reader.bytes_left() > 0)
            whole =
                fail(fault, string_from_int(reader.bytes_left()) + " bytes follow the last record",
                     reader.get_read_position());
    }

    if (!whole)
    {
        load_error = "The stored project data was not read: " + fault.reason + " (byte " +
                     string_from_int(fault.offset) + ").";
        blocked = true;
        host_call<api::slot_host_write_report>(load_error.c_str(), std::uint32_t(0));
        return false;
    }
    load_error.clear();
    root = std::move(list);
    changed = false;
    return true;
}

} // namespace Archi_frame
