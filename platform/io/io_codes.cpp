/*
 * Sorts errno values into the file layer's status codes; errno must be read before another system
 * call can overwrite it.
 */
#include "platform/io/io_codes.h"

#include <cerrno>

namespace IO
{

GSErrCode from_errno(int error)
{
    switch (error)
    {
    case ENOENT:
    case ENOTDIR:
        return FileNotFound;
    case EEXIST:
        return FolderExists;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENOTEMPTY:
        return AccessDenied;
    case EMFILE:
    case ENFILE:
    case ENOMEM:
    case ENOSPC:
        return OutOfResources;
    default:
        return SystemError;
    }
}

} // namespace IO
