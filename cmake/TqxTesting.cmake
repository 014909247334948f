# The tests never reach the machine's system bus: a colord there would take
# every profile they make for its scanners. This names a bus that is not
# there (the colord tests start a private one of their own).
set(TQX_TEST_ENVIRONMENT "DBUS_SYSTEM_BUS_ADDRESS=unix:path=${CMAKE_BINARY_DIR}/no-system-bus")

# tqx_test_suite(<name> LIBS <libs...> [INTERNALS <app folders...>]): one
# GoogleTest executable from every .cpp file under the current folder,
# registered test by test with CTest. INTERNALS names the libraries (app/<x>)
# whose private headers under src/ the tests reach. A subfolder with a
# CMakeLists.txt of its own holds a suite of its own (added by the folder's
# CMakeLists.txt), and its files are not this suite's.
function(tqx_test_suite name)
    cmake_parse_arguments(T "" "" "LIBS;INTERNALS" ${ARGN})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER srcs EXCLUDE REGEX "/fakes/")  # libraries the tests load, not tests
    file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    foreach(own_list ${own_lists})
        get_filename_component(own_dir ${own_list} DIRECTORY)
        file(GLOB_RECURSE own_srcs ${own_dir}/*.cpp)
        if(own_srcs)
            list(REMOVE_ITEM srcs ${own_srcs})
        endif()
    endforeach()
    if(NOT srcs)
        return()
    endif()
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock ${T_LIBS})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
    foreach(lib ${T_INTERNALS})
        target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/app/${lib}/src)
    endforeach()
    target_compile_definitions(${name} PRIVATE
        TQX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        TQX_BINARY_DIR="${CMAKE_BINARY_DIR}"
        TQX_STAGE_DIR="${TQX_STAGE_DIR}")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 300 ENVIRONMENT "${TQX_TEST_ENVIRONMENT}")
endfunction()

# tqx_bench(<name> LIBS <libs...>): one Google Benchmark executable from every
# .cpp file of the current folder.
function(tqx_bench name)
    cmake_parse_arguments(B "" "" "LIBS" ${ARGN})
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT srcs)
        return()
    endif()
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE benchmark::benchmark_main benchmark::benchmark ${B_LIBS})
    target_compile_definitions(${name} PRIVATE
        TQX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        TQX_STAGE_DIR="${TQX_STAGE_DIR}")
    set_property(GLOBAL APPEND PROPERTY TQX_BENCHMARKS ${name})
endfunction()

# tqx_uses_vtxcms(<target>): a test or benchmark that loads libVtxCMS1.so and
# fills colour directories with profiles written by libprofgen.so.
function(tqx_uses_vtxcms target)
    target_include_directories(${target} PRIVATE
        ${CMAKE_SOURCE_DIR}/plugins/include ${CMAKE_SOURCE_DIR}/profgen/include
        ${CMAKE_SOURCE_DIR}/tests/profgen ${CMAKE_SOURCE_DIR}/tests/plugins)
    target_compile_definitions(${target} PRIVATE
        TQX_VTXCMS_PATH="$<TARGET_FILE:vtxcms>"
        TQX_PROFGEN_PATH="$<TARGET_FILE:profgen>")
    add_dependencies(${target} vtxcms profgen)
endfunction()
