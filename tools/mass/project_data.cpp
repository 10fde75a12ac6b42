#include "tools/mass/project_data.h"

project_data::project_data() : Archi_data_load(1, data_version)
{
    flag = 1;
}

project_data::~project_data() = default;
