# Turns the resources listed in MANIFEST (lines "type identifier file",
# files relative to the manifest) into a C++ source OUTPUT holding them as
# byte arrays and a lookup table. Run with cmake -P.
get_filename_component(dir "${MANIFEST}" DIRECTORY)
file(STRINGS "${MANIFEST}" entries REGEX "^[^#]")

set(arrays "")
set(table "")
set(count 0)
foreach(entry IN LISTS entries)
    string(REGEX MATCH "^([^ ]+) ([0-9]+) ([^ ]+)$" matched "${entry}")
    if(NOT matched)
        message(FATAL_ERROR "bad resource line: ${entry}")
    endif()
    set(type "${CMAKE_MATCH_1}")
    set(id "${CMAKE_MATCH_2}")
    set(path "${dir}/${CMAKE_MATCH_3}")
    file(READ "${path}" hex HEX)
    string(LENGTH "${hex}" hexLength)
    math(EXPR size "${hexLength} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND arrays "const unsigned char kData${count}[] = {${bytes}};\n")
    string(APPEND table "    {\"${type}\", ${id}, kData${count}, ${size}},\n")
    math(EXPR count "${count} + 1")
endforeach()

file(WRITE "${OUTPUT}.tmp"
"// Generated from ${MANIFEST}; do not edit.\n"
"#include \"resource_data.h\"\n\n"
"namespace profgen {\nnamespace {\n${arrays}}  // namespace\n\n"
"const EmbeddedResource kEmbeddedResources[] = {\n${table}};\n"
"const int kEmbeddedResourceCount = ${count};\n\n"
"}  // namespace profgen\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
