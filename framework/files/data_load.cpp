/*
 * Keeps the settings of a project data declaration and supplies default steps for derived classes:
 * describe answers false, while loaded and the two flag setters answer true.
 */
#include "framework/files/data_load.h"

namespace Archi_frame
{

Archi_data_load::Archi_data_load(std::uint8_t store, std::int32_t data_version)
    : store_in_project(store), version(data_version)
{
}

Archi_data_load::~Archi_data_load() = default;

bool Archi_data_load::describe(const Archi_data_ref& /*tree*/)
{
    return false;
}

bool Archi_data_load::loaded(Archi_data_tree& /*tree*/)
{
    return true;
}

bool Archi_data_load::set_flag_off()
{
    flag = 0;
    return true;
}

bool Archi_data_load::set_flag_on()
{
    flag = 1;
    return true;
}

} // namespace Archi_frame
