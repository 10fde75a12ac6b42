#pragma once

// The stored form of the project data tree: the bytes kept in the project's add-on data.
//
//   header, 16 bytes:  "ADTR", u16 form version (1), u16 flags (0), u32 payload length,
//                      u32 CRC-32 of the payload
//   payload:           the top-level node list
//   node list:         u32 count, then the nodes
//   node:              i32 kind; seven texts (u32 byte length, then the bytes): name,
//                      typename, listname, value, unitofmeasure, minimum, maximum; f64
//                      number; u8 flags (1 limit2list, 2 islocked, 4 isnull, 8 a child list
//                      follows); the child list when flag 8 is set
//
// Numbers are little-endian whatever the machine. Data that does not follow the form exactly
// (a wrong mark, a later form version, a length or checksum that does not match, a count or
// text running past the end, nesting deeper than data_form_max_depth, bytes left over) is
// refused with a message and gives nothing.

#include "framework/files/data_buffer.h"
#include "framework/files/data_node.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Archi_frame
{

inline constexpr std::uint16_t data_form_version = 1;
inline constexpr std::int32_t data_form_max_depth = 256;

// False (with the reason) when the tree is nested deeper than the form allows or the buffer
// cannot grow.
bool encode_data_list(const Archi_data_list& list, Archi_data_buffer& out, std::string& error);
// The list, or null with the reason.
std::unique_ptr<Archi_data_list> decode_data_list(const char* bytes, std::size_t length,
                                                  std::string& error);

std::uint32_t crc32_of(const char* bytes, std::size_t length);

} // namespace Archi_frame
