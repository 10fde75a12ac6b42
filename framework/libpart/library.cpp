#include "framework/libpart/library.h"

namespace Archi_frame
{

namespace api = platform::api;

Archi_library::Archi_library(Archi_project_context* owner) : Archi_database(owner) {}

Archi_library::~Archi_library() = default;

std::int32_t Archi_library::count() const
{
    std::int32_t n = 0;
    if (host_libpart_call_86(&n) != api::err_ok || n < 0)
        return 0;
    return n;
}

std::int32_t Archi_library::find_index(const std::u16string& name, std::uint32_t type) const
{
    api::project::Libpart_record record;
    constexpr std::size_t room = std::size(record.name) - 1;
    if (name.empty() || name.size() > room)
        return 0;
    record.type = type;
    char16_t* target = name.find(u'.') == std::u16string::npos ? record.name : record.file_name;
    name.copy(target, name.size());
    if (host_libpart_search(&record, 0) != api::err_ok || record.index < 0)
        return 0;
    return record.index;
}

std::unique_ptr<Archi_libpart_definition> Archi_library::definition_at(std::int32_t index)
{
    return Archi_libpart_definition::load_by_index(index);
}

std::unique_ptr<Archi_libpart_definition> Archi_library::find_part(const std::u16string& name)
{
    const std::int32_t index = find_index(name);
    if (index == 0)
        return nullptr;
    return definition_at(index);
}

} // namespace Archi_frame
