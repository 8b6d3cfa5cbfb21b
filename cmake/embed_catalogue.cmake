# Writes the catalogue files, one after the other, as one C++ byte array
# (no raw-string limits, any content).
set(hex "")
foreach(input ${INPUTS})
  file(READ ${input} part HEX)
  string(APPEND hex "${part}0a")
endforeach()
string(LENGTH "${hex}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}
"// Generated from data/catalogue/*.tsv at build time. Do not edit.\n"
"#include <cstddef>\n"
"namespace meridan::detail {\n"
"extern const unsigned char kCatalogueTsv[];\n"
"extern const std::size_t kCatalogueTsvSize;\n"
"const unsigned char kCatalogueTsv[] = {\n${bytes}0x00};\n"
"const std::size_t kCatalogueTsvSize = ${byte_count};\n"
"}\n")
