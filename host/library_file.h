#pragma once

// Library-part files: the parts of the stand-in's libraries in a text form of our own (the files
// under host/library/, which scenarios name), and the text of a part's parameter section
// ('PARD'), which uses the same lines. One item per line; blank lines and lines starting with
// "#" are skipped; texts are JSON strings in UTF-8:
//
//   part "Vellacor Boundary"              # starts a part; the keys below belong to it
//   type object                           # window door object light zone_stamp property
//                                         #   plan_sign label macro picture, or 2 to 11
//   file "Vellacor Boundary.gsm"          # default: the name and ".gsm"
//   location "C:\\Library\\Vellacor Boundary.gsm"
//   id "{F938E33A-...}-{521978C3-...}"    # own id: two GUIDs in braces joined by "-"
//   parent "{...}-{...}"                  # the parent's own id
//   size 1 0.5                            # default A and B (1 and 1 when not given)
//   absolute yes                          # the A factor is an absolute length (default no)
//   parameter_section no                  # the part has no 'PARD' (default yes)
//   hotspot 0.5 1                         # a hotspot as multiples of A and B; none given:
//                                         #   {0, 0} and {1, 0}
//   parameter length "edge_height" [[0, 0]]   # type (host/parameter_list.h), name, JSON value
//   parameter title "Daylight"                #   (none: 0); rows and tables as in scenarios
//   section "TEXT" 0 "the bytes" "a text"     # a section: code, sub-id, data, optional text
//
// A key given twice, an unknown key, a value that does not fit, a parameter the part's type
// cannot hold (a picture part holds none) or a part without its "part" line is refused with
// the file and line ("host/library/doors.libpart line 7: ..."), and nothing is kept.

#include "host/environment_store.h"
#include "host/project_store.h"

#include <string>
#include <string_view>
#include <vector>

namespace host
{

// The folder of the stand-in's library files.
std::string library_folder();

// The parts of a library file's text, appended to `out`; `file` names the file in messages
// and in each part's source. False with the message in `error` and `out` untouched.
bool read_library_text(std::string_view text, const std::string& file,
                       std::vector<Project_part>& out, std::string& error);
// The same for a file of the library folder, named by its name there ("doors.libpart"); a
// name that is not a plain file name of the folder, or a file that cannot be read, is refused.
bool read_library_file(const std::string& name, std::vector<Project_part>& out, std::string& error);

// The parts of one library taken together: two parts with the same own id, or a parent chain
// that comes back to a part of itself, are refused, the message naming a part's source (its
// `place` when it has none).
bool check_library(const std::vector<Project_part>& parts, const std::vector<std::string>& places,
                   std::string& error);

// A parameter section's text: the sizes and the parameter lines.
std::string parameter_section_text(double a, double b, const std::vector<Host_parameter>& list);
// Reads such a text (only "size" and "parameter" lines); false with the message and the
// outputs untouched when it does not fit.
bool read_parameter_section(std::string_view text, double& a, double& b,
                            std::vector<Host_parameter>& list, std::string& error);

// The text of a type code of a part ("door"), and the code of a text; 0 for none.
std::string part_type_name(std::uint32_t type);
std::uint32_t part_type_code(std::string_view name);

} // namespace host
