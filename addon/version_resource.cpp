// The add-on file's version resource, 14.0.104.0, carried as data in the module so that the
// host's version reader finds it in the file as it would in a Windows binary.

#include "platform/win/version.h"

namespace
{

[[gnu::used]] constexpr Win_version_resource addon_version_resource =
    win_version_resource(14, 0, 104, 0);

} // namespace
