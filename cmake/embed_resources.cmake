# Writes OUT: a C++ source holding the concatenated text of FILES as a byte array.
set(_bytes "")
set(_total 0)
foreach(_f IN LISTS FILES)
  file(READ ${_f} _hex HEX)
  string(LENGTH "${_hex}" _len)
  math(EXPR _total "${_total} + ${_len} / 2 + 1")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _hex "${_hex}")
  string(APPEND _bytes "${_hex}0x0a,\n")
endforeach()
file(WRITE ${OUT}
"// Generated from resources/*.res; do not edit.\n"
"#include \"resources/embedded.h\"\n"
"namespace {\nconst unsigned char resource_bytes[] = {\n${_bytes}0x00};\n}\n"
"std::string_view landovar_embedded_resources()\n"
"{\n    return {reinterpret_cast<const char*>(resource_bytes), ${_total}};\n}\n")
