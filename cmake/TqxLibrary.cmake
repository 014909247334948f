# tqx_library(<name> [USES <libraries...>] [LINKS <other link items...>])
# A static library of the program from every .cpp under src/ of the current
# folder. Its own headers for other libraries are under include/<folder>/,
# which is the only folder it exports: a library sees the headers of what it
# USES and nothing else, so an include against the layers fails to compile.
function(tqx_library name)
    cmake_parse_arguments(L "" "" "USES;LINKS" ${ARGN})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
    add_library(${name} STATIC ${srcs})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
        target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
    endif()
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${L_USES} ${L_LINKS})
endfunction()
