#pragma once

// Status codes of the file layer. The host's own codes are those the add-on tests for; the
// others are the stand-in's refusals, which callers only see as "not 0".

#include "platform/api/result_codes.h"
#include "platform/gsroot/memory.h"

namespace IO
{

inline constexpr GSErrCode NoError = platform::api::err_ok;
inline constexpr GSErrCode FileNotFound = platform::api::err_file_not_found;
inline constexpr GSErrCode AccessDenied = platform::api::err_access_denied;
inline constexpr GSErrCode OutOfResources = platform::api::err_out_of_resources;
inline constexpr GSErrCode FolderExists = platform::api::err_folder_exists;
// A name that is not one local name, a path that is not well formed, a location that is not
// complete, a text that does not fit.
inline constexpr GSErrCode BadName = platform::api::err_bad_argument;
inline constexpr GSErrCode NotFound = platform::api::err_not_found;
// A read that asked for more bytes than the file still holds (the stand-in never answers the
// host's partial-read status).
inline constexpr GSErrCode EndOfFile = 0x81069003;
// The file is not open, or not open for the operation asked.
inline constexpr GSErrCode NotOpen = 0x81069004;
// Open called on a file that is open already.
inline constexpr GSErrCode AlreadyOpen = 0x81069006;
// Any other refusal of the operating system.
inline constexpr GSErrCode SystemError = 0x81069005;

// The file layer's code for an errno the operating system answered: a missing entry is
// FileNotFound, an entry in the way FolderExists, a refusal of the entry itself AccessDenied, an
// exhausted table or disk OutOfResources, anything else SystemError.
GSErrCode from_errno(int error);

} // namespace IO
