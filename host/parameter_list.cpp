// Parameter lists in the host's form, made for the add-on and read back from it.

#include "host/parameter_list.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace host
{

namespace
{

constexpr std::size_t record_size = sizeof(env::Parameter_record);
constexpr std::size_t unit_size = sizeof(char16_t);

// Ordered by type code, which is the index plus 1: "integer" is 1, "string" 12 and "title" 15. The
// order must agree with the codes tested by parameter_type_text and parameter_type_valued, and the
// length with parameter_type_known.
constexpr std::array<const char*, 15> type_names = {
    "integer",  "length",  "angle", "real",   "switch",  "colour",    "intensity", "line_type",
    "material", "pattern", "pen",   "string", "boolean", "separator", "title"};

// A negative dimension counts as 0, so that the cast to an unsigned size cannot turn -1 into a
// huge count.
std::size_t cell_count(const Host_parameter& p)
{
    return std::size_t(std::max(p.rows, 0)) * std::size_t(std::max(p.columns, 0));
}

// The array handle of a parameter: the cells the host's way; null when it cannot be made.
GSHandle make_array(const Host_parameter& p, bool* ok)
{
    const std::size_t count = cell_count(p);
    *ok = false;
    // Every early return leaves ok false; it is set only once the cells are in the handle, and it
    // is what make_parameter_handle goes by.
    if (p.rows < 0 || p.columns < 0)
        return nullptr;
    if (parameter_type_text(p.type))
    {
        if (p.texts.size() != count)
            return nullptr;
        // Each text takes its own units and one more for its 0: the cells "ab" and "" need 3 + 1
        // units, which is 8 bytes.
        std::size_t size = 0;
        for (const std::u16string& text : p.texts)
            size += (text.size() + 1) * unit_size;
        // The loop below writes no terminators, so it relies on this allocation coming back
        // zeroed.
        GSHandle handle = BMAllocateHandle(GSSize(size), 2, 0);
        if (handle == nullptr)
            return nullptr;
        char* at = *handle;
        for (const std::u16string& text : p.texts)
        {
            std::memcpy(at, text.data(), text.size() * unit_size);
            at += (text.size() + 1) * unit_size; // the 0 unit is the handle's own zero
        }
        *ok = true;
        return handle;
    }
    if (p.numbers.size() != count)
        return nullptr;
    GSHandle handle = BMAllocateHandle(GSSize(count * sizeof(double)), 2, 0);
    if (handle == nullptr)
        return nullptr;
    if (count != 0)
        std::memcpy(*handle, p.numbers.data(), count * sizeof(double));
    *ok = true;
    return handle;
}

env::Parameter_record scalar_record(const Host_parameter& p)
{
    env::Parameter_record record;
    // Clears all fields first: the name and the text get their terminating 0 from here, and the
    // shape fields of a scalar stay 0.
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    record.type = p.type;
    // Cut to one byte less than the field, so the last byte stays 0 however long the name is.
    std::memcpy(record.name, p.name.data(), std::min(p.name.size(), sizeof record.name - 1));
    if (parameter_type_text(p.type))
        std::copy_n(p.text.begin(), std::min(p.text.size(), env::parameter_text_size - 1),
                    record.value.text);
    else
        record.value.number = p.number;
    return record;
}

// Why the array of a record does not fit its shape; empty when it does.
std::string read_array(const env::Parameter_record& record, Host_parameter* p)
{
    if (record.rows < 0 || record.columns < 0)
        return "negative dimensions";
    // The shape is stored first because cell_count reads it from the parameter.
    p->array = true;
    p->rows = record.rows;
    p->columns = record.columns;
    const std::size_t count = cell_count(*p);
    GSHandle handle = record.value.array;
    // A missing handle is accepted only for a shape without cells, such as 0 x 5.
    if (handle == nullptr)
        return count == 0 ? std::string() : "no array handle";
    if (!BMIsValidHandle(handle))
        return "its array handle is not a live handle";
    const std::size_t size = std::size_t(BMGetHandleSize(handle));
    const std::string shape = std::to_string(record.rows) + " x " + std::to_string(record.columns);
    if (!parameter_type_text(record.type))
    {
        // The division comes first, so the multiplication after it cannot overflow. A 2 x 3 array
        // must have exactly 48 bytes.
        if (count > size / sizeof(double) || size != count * sizeof(double))
            return "an array handle of " + std::to_string(size) + " bytes for " + shape +
                   " numbers";
        p->numbers.resize(count);
        if (count != 0)
            std::memcpy(p->numbers.data(), *handle, size);
        return {};
    }
    // Even an empty text takes one unit, so more cells than units cannot fit; a shape far too
    // large is turned away before the loop.
    if (count > size / unit_size)
        return "an array handle of " + std::to_string(size) + " bytes for " + shape + " texts";
    const char* data = *handle;
    std::size_t at = 0;
    const std::size_t units = size / unit_size;
    for (std::size_t i = 0; i < count; ++i)
    {
        std::u16string text;
        for (;;)
        {
            // Tested before each read, so a last text without its 0 ends in a message and not in a
            // read past the handle.
            if (at == units)
                return "text cell " + std::to_string(i) + " runs past the array handle";
            char16_t unit = 0;
            std::memcpy(&unit, data + at * unit_size, unit_size);
            ++at;
            if (unit == 0)
                break;
            text.push_back(unit);
        }
        p->texts.push_back(std::move(text));
    }
    // Catches units left over after the last cell, and also an odd byte at the end: 7 bytes give 3
    // units, and 3 x 2 is not 7.
    if (at * unit_size != size)
        return "an array handle longer than its " + shape + " texts";
    return {};
}

// Why a record does not make a parameter; empty when it does.
std::string read_record(const env::Parameter_record& record, Host_parameter* p)
{
    if (!parameter_type_known(record.type))
        return "unknown type code " + std::to_string(record.type);
    // The search stops at the end of the field; a length equal to the field's size means that no 0
    // was found.
    const std::size_t name_length = ::strnlen(record.name, sizeof record.name);
    if (name_length == sizeof record.name)
        return "a name without its terminating 0";
    // Stored before the remaining checks, so that read_parameter_handle can put the name into its
    // message when one of them fails.
    p->name.assign(record.name, name_length);
    p->type = record.type;
    if (record.modifier == env::parameter_array)
        return read_array(record, p);
    if (record.modifier != env::parameter_scalar)
        return "modifier " + std::to_string(record.modifier);
    if (parameter_type_text(record.type))
    {
        const char16_t* text = record.value.text;
        const char16_t* end = std::find(text, text + env::parameter_text_size, u'\0');
        if (end == text + env::parameter_text_size)
            return "a text without its terminating 0";
        p->text.assign(text, end);
    }
    else
        p->number = record.value.number;
    return {};
}

} // namespace

// The comparison is exact, upper and lower case included; a name not in the table gives no value.
std::optional<std::uint32_t> parameter_type_by_name(const std::string& name)
{
    for (std::size_t i = 0; i < type_names.size(); ++i)
        if (name == type_names[i])
            return std::uint32_t(i + 1);
    return std::nullopt;
}

std::string parameter_type_name(std::uint32_t type)
{
    return parameter_type_known(type) ? type_names[type - 1] : "";
}

GSHandle make_parameter_handle(const std::vector<Host_parameter>& list)
{
    // The handle must come back zeroed: if an array fails later, dispose_parameter_handle walks
    // all records, and those not yet written must not look like arrays.
    GSHandle handle = BMAllocateHandle(GSSize(list.size() * record_size), 2, 0);
    if (handle == nullptr)
        return nullptr;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        // Gives name and type for an array parameter too; the block below then sets its modifier,
        // shape and handle.
        env::Parameter_record record = scalar_record(list[i]);
        if (list[i].array)
        {
            bool ok = false;
            record.modifier = env::parameter_array;
            record.rows = list[i].rows;
            record.columns = list[i].columns;
            record.value.array = make_array(list[i], &ok);
            if (!ok)
            {
                // The records written so far carry their arrays; the rest of the handle is zero.
                dispose_parameter_handle(&handle);
                return nullptr;
            }
        }
        // Copied only when complete. The array's handle goes along with the bytes and belongs to
        // the list from here on.
        std::memcpy(*handle + i * record_size, &record, record_size);
    }
    return handle;
}

bool read_parameter_handle(GSConstHandle handle, std::vector<Host_parameter>* out, std::string* why)
{
    if (handle == nullptr || !BMIsValidHandle(handle))
    {
        *why = "not a live handle";
        return false;
    }
    const std::size_t size = std::size_t(BMGetHandleSize(handle));
    if (size % record_size != 0)
    {
        *why = "a handle of " + std::to_string(size) + " bytes is no whole number of " +
               std::to_string(record_size) + "-byte parameter records";
        return false;
    }
    // Records collect in a local list that is moved out only after the last one has passed.
    std::vector<Host_parameter> read;
    for (std::size_t i = 0; i < size / record_size; ++i)
    {
        env::Parameter_record record;
        std::memcpy(static_cast<void*>(&record), *handle + i * record_size, record_size);
        Host_parameter p;
        const std::string fault = read_record(record, &p);
        if (!fault.empty())
        {
            *why = "parameter record " + std::to_string(i) +
                   (p.name.empty() ? std::string() : " (\"" + p.name + "\")") + ": " + fault;
            return false;
        }
        read.push_back(std::move(p));
    }
    if (out != nullptr)
        *out = std::move(read);
    return true;
}

void dispose_parameter_handle(GSHandle* handle)
{
    if (handle == nullptr || *handle == nullptr)
        return;
    const std::size_t count = std::size_t(BMGetHandleSize(*handle)) / record_size;
    for (std::size_t i = 0; i < count; ++i)
    {
        // Works on a local copy, so the list's own bytes keep the old pointers. The arrays go
        // first, because the list is where their handles are found, and the list itself follows at
        // once.
        env::Parameter_record record;
        std::memcpy(static_cast<void*>(&record), **handle + i * record_size, record_size);
        if (record.modifier == env::parameter_array && record.value.array != nullptr)
            BMKillHandle(&record.value.array);
    }
    BMKillHandle(handle);
}

} // namespace host
