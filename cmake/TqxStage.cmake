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

# The registry of the staged install: two driver editions whose install
# folders are the stage's own. Alpha at 7.5 selects the newer driver
# generation; Gamma is usable whenever its key exists.
foreach(dir "${TQX_STAGE_ALPHA}" "${TQX_STAGE_GAMMA}")
    file(MAKE_DIRECTORY "${dir}/Scanners" "${dir}/DCT" "${dir}/Dct")
endforeach()
file(WRITE ${TQX_STAGE_DIR}/registry.ini
"[Software\\Veltrano\\Opticap Alpha]
InstallPath=${TQX_STAGE_ALPHA}
Version=7.5
[Software\\Veltrano\\Opticap Gamma]
InstallPath=${TQX_STAGE_GAMMA}
")
