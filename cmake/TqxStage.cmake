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
