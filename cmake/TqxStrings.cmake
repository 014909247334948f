# tqx_string_entries(<target> [PREFIX <text>]): the entries of the string
# table, generated from data/strings/strings.txt into <target>'s build folder
# as string_entries.inc, for a source of <target> to #include inside an array
# of {int, const char*} records. PREFIX starts every text with <text>.
set(TQX_STRINGS_DIR ${CMAKE_SOURCE_DIR}/data/strings)
function(tqx_string_entries target)
    cmake_parse_arguments(S "" "PREFIX" "" ${ARGN})
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_strings)
    set(prefix "")
    if(DEFINED S_PREFIX)
        set(prefix --prefix "${S_PREFIX}")
    endif()
    add_custom_command(
        OUTPUT ${dir}/string_entries.inc
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND python3 ${TQX_STRINGS_DIR}/string_entries.py ${TQX_STRINGS_DIR}/strings.txt
                ${dir}/string_entries.inc ${prefix}
        DEPENDS ${TQX_STRINGS_DIR}/strings.txt ${TQX_STRINGS_DIR}/string_entries.py
        COMMENT "Generating the string table of ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE ${dir}/string_entries.inc)
    target_include_directories(${target} PRIVATE ${dir})
endfunction()
