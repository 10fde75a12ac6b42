#pragma once

// What a library-part element asks of its part's definition: default sizes, identifiers,
// whether the part is of absolute size, and the library's search by name. Each answer comes
// from the definition where it offers it, else straight from the host's records of the part.

#include "framework/base/host_api.h"
#include "framework/base/host_api_project.h"
#include "framework/database/memo.h"
#include "framework/libpart/libpart_definition.h"
#include "framework/libpart/library.h"

#include "platform/api/project_records.h"

#include <cstring>
#include <memory>
#include <string>

namespace Archi_frame::part_access
{

namespace api = platform::api;

inline api::project::Libpart_record record_of(std::int32_t index)
{
    api::project::Libpart_record record;
    record.index = index;
    if (index <= 0 || host_libpart_get(&record) != api::err_ok)
        record = api::project::Libpart_record{};
    record.location = nullptr;
    return record;
}

inline std::string id_text(const char* text, std::size_t size)
{
    return std::string(text, ::strnlen(text, size));
}

template <class Definition> std::string own_id(const Definition& definition)
{
    if constexpr (requires { definition.get_own_id(); })
        return definition.get_own_id();
    else
    {
        const auto record = record_of(definition.get_index());
        return id_text(record.own_id, sizeof record.own_id);
    }
}

template <class Definition> std::string parent_id(const Definition& definition)
{
    if constexpr (requires { definition.get_parent_id(); })
        return definition.get_parent_id();
    else
    {
        const auto record = record_of(definition.get_index());
        return id_text(record.parent_id, sizeof record.parent_id);
    }
}

// The default sizes of the part (slot 89) when the definition does not carry them.
template <class Definition> double default_size(Definition& definition, bool a)
{
    if constexpr (requires { definition.get_default_a(); })
        return a ? definition.get_default_a() : definition.get_default_b();
    else
    {
        double size_a = 0.0;
        double size_b = 0.0;
        std::int32_t count = 0;
        GSHandle handle = nullptr;
        const bool read = host_call<api::slot_host_libpart_get_params>(
                              std::uint32_t(definition.get_index()), &size_a, &size_b, &count,
                              &handle) == api::err_ok;
        if (handle != nullptr)
            host_call_void<api::slot_host_dispose_param_handle>(&handle);
        if (!read)
            return 0.0;
        return a ? size_a : size_b;
    }
}

// Whether the A factor of the part's objects is a length of its own: only an object
// definition can say so; any other takes it as one.
template <class Definition> bool absolute_size(Definition& definition)
{
    if constexpr (requires { definition.is_absolute_size(); })
        return definition.is_absolute_size();
    else
        return true;
}

template <class Library>
std::unique_ptr<Archi_libpart_definition> by_name(Library& library, const std::u16string& name)
{
    if constexpr (requires { library.definition_by_name(name); })
        return library.definition_by_name(name);
    else
        return library.find_part(name);
}

} // namespace Archi_frame::part_access

namespace Archi_frame::part_access
{

template <class Definition>
bool write_parameters_into_part(Definition& definition, const Memo_record& memo,
                                bool as_default_settings)
{
    if constexpr (requires { definition.write_parameter_section(memo); })
    {
        bool written = definition.write_parameter_section(memo);
        if (written && as_default_settings)
            written = definition.set_default_parameters(memo);
        return written;
    }
    else
        return false;
}

} // namespace Archi_frame::part_access
