/*
 * The default answer lets the search into a sub-folder unless overridden.
 */
#include "framework/files/file_inspector.h"

namespace Archi_frame
{

Archi_file_inspector::~Archi_file_inspector() = default;

bool Archi_file_inspector::enter_folder(const Archi_file&)
{
    return true;
}

} // namespace Archi_frame
