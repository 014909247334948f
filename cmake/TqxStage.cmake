# The staged install under <build>/stage/ is a complete, runnable tree:
#   stage/TQX/            the programs, libprofgen.so, TQX.ini, Q60/, TDF/, Help/
#   stage/Opticap Alpha/  a driver edition with its scanner manager and folders
#   stage/Opticap Gamma/  a second edition
set(TQX_STAGE_DIR   ${CMAKE_BINARY_DIR}/stage)
set(TQX_STAGE_BIN   ${TQX_STAGE_DIR}/TQX)
set(TQX_STAGE_ALPHA "${TQX_STAGE_DIR}/Opticap Alpha")
set(TQX_STAGE_GAMMA "${TQX_STAGE_DIR}/Opticap Gamma")
file(MAKE_DIRECTORY ${TQX_STAGE_BIN})

# Places a program or library in the program's directory of the staged install.
function(tqx_stage_in_bin target)
    set_target_properties(${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${TQX_STAGE_BIN}
        LIBRARY_OUTPUT_DIRECTORY ${TQX_STAGE_BIN})
endfunction()

# Places a library in a given folder of the staged install.
function(tqx_stage_library target dir)
    set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${dir}")
endfunction()

# The registry of a tree whose editions lie under @ROOT@: two driver
# editions whose install folders are the tree's own. Alpha at 7.5 selects the
# newer driver generation; Gamma is usable whenever its key exists.
set(TQX_REGISTRY_TEMPLATE
"[Software\\Veltrano\\Opticap Alpha]
InstallPath=@ROOT@/Opticap Alpha
Version=7.5
[Software\\Veltrano\\Opticap Gamma]
InstallPath=@ROOT@/Opticap Gamma
")
foreach(dir "${TQX_STAGE_ALPHA}" "${TQX_STAGE_GAMMA}")
    file(MAKE_DIRECTORY "${dir}/Scanners" "${dir}/DCT" "${dir}/Dct")
endforeach()
string(REPLACE "@ROOT@" "${TQX_STAGE_DIR}" staged_registry "${TQX_REGISTRY_TEMPLATE}")
file(WRITE ${TQX_STAGE_DIR}/registry.ini "${staged_registry}")
# The registry `--demo` takes: in a tree the simulated scanners are the
# registry's own; an installed package names real scanners in its registry.
file(WRITE ${TQX_STAGE_DIR}/registry-demo.ini "${staged_registry}")

# cmake --install <build> --prefix P gives the staged tree under P, runnable
# in place: P/TQX/ holds the programs, P/Opticap Alpha/ and P/Opticap Gamma/
# the editions. The registry names its editions by absolute path, so the
# installed one is written at install time and names the editions under P
# (a DESTDIR only stages the tree for that prefix); the programs find it in
# their parent folder.
install(DIRECTORY ${TQX_STAGE_DIR}/ DESTINATION . USE_SOURCE_PERMISSIONS
        PATTERN registry.ini EXCLUDE PATTERN registry-demo.ini EXCLUDE)
install(CODE "
    string(REPLACE \"@ROOT@\" \"\${CMAKE_INSTALL_PREFIX}\" text [=[${TQX_REGISTRY_TEMPLATE}]=])
    foreach(name registry.ini registry-demo.ini)
        file(WRITE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${name}\" \"\${text}\")
        message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${name} (editions under \${CMAKE_INSTALL_PREFIX})\")
    endforeach()
")
