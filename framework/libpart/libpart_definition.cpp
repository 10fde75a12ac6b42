#include "framework/libpart/libpart_definition.h"

namespace Archi_frame
{

namespace api = platform::api;

namespace
{

std::u16string text_of(const char16_t* units, std::size_t room)
{
    std::size_t n = 0;
    while (n < room && units[n] != 0)
        ++n;
    return std::u16string(units, n);
}

} // namespace

Archi_libpart_definition::Archi_libpart_definition() = default;

Archi_libpart_definition::Archi_libpart_definition(const Archi_libpart_definition& other)
    : record(other.record), location(other.location)
{
    record.location = nullptr;
}

Archi_libpart_definition& Archi_libpart_definition::operator=(const Archi_libpart_definition& other)
{
    record = other.record;
    record.location = nullptr;
    location = other.location;
    return *this;
}

Archi_libpart_definition::~Archi_libpart_definition() = default;

std::unique_ptr<Archi_libpart_definition>
Archi_libpart_definition::load_by_index(std::int32_t index)
{
    if (index < 1)
        return nullptr;
    auto definition = std::make_unique<Archi_libpart_definition>();
    definition->record.index = index;
    definition->record.location = &definition->location;
    const Host_result result = host_libpart_get(&definition->record);
    definition->record.location = nullptr;
    if (result != api::err_ok || definition->record.index != index)
        return nullptr;
    return definition;
}

std::unique_ptr<Archi_libpart_definition> Archi_libpart_definition::clone() const
{
    return std::make_unique<Archi_libpart_definition>(*this);
}

std::u16string Archi_libpart_definition::get_name() const
{
    return text_of(record.name, std::size(record.name));
}

std::u16string Archi_libpart_definition::get_file_name() const
{
    return text_of(record.file_name, std::size(record.file_name));
}

GSHandle Archi_libpart_definition::get_section(std::uint32_t section_type,
                                               std::uint32_t sub_id) const
{
    api::project::Section_record section;
    section.type = section_type;
    section.sub_id = sub_id;
    GSHandle data = nullptr;
    if (host_libpart_read_section(std::uint32_t(record.index), &section, &data, nullptr) !=
        api::err_ok)
    {
        BMKillHandle(&data);
        return nullptr;
    }
    return data;
}

} // namespace Archi_frame
