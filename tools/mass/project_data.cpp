/*
 * Gives a project's data tree its version and its one starting setting; a null tree is accepted
 * and left alone, and still counts as success.
 */
#include "tools/mass/project_data.h"

#include "framework/base/text_convert.h"

project_data::project_data() : Archi_data_load(1, data_version)
{
    flag = 1;
}

project_data::~project_data() = default;

bool project_data::describe(const Archi_frame::Archi_data_ref& tree)
{
    if (!tree)
        return true;
    tree->set_version(data_version);
    tree->set_number("Project Settings\\Section Gridlines", 1, Archi_frame::string_from_int(4),
                     "Number", true, false, "", "", "", false);
    return true;
}
