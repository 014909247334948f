# The Debian package: the install in the filesystem hierarchy (component
# "package", left out of a plain `cmake --install`, which copies the staged
# tree) and CPack's DEB generator over that component alone.
#   <prefix>/bin/                   tqx, tqx-cli
#   <prefix>/lib/tqx/               libprofgen.so, libPicshow32.so, libTQXRes.so,
#                                   registry-demo.ini, and the edition folders
#                                   Opticap Alpha/ (with libVtxCMS1.so), Opticap Gamma/
#                                   (the simulated scanners) and SANE/ (real ones)
#   <prefix>/share/tqx/             Q60/, Help/tqx.htm
#   /etc/tqx/registry.ini           the registry, a configuration file: edition Alpha
#                                   is the scanner manager over SANE
#   desktop entry, icons, AppStream metainfo, manual pages, copyright, changelog
# The program finds all of it from its own place, <prefix>/bin (base/program_paths).
if(TQX_SANITIZE)
    return()  # the sanitizer build ships nothing
endif()
if(NOT TARGET tqx OR NOT TARGET tqx-cli OR NOT TARGET scanhost_sane)
    message(STATUS "Qt 6 or SANE missing: no Debian package")
    return()
endif()

set(TQX_PACKAGE_ID org.tqx.TQX)  # the AppStream id
set(TQX_LIB lib/tqx)
set(TQX_SHARE share/tqx)
set(package COMPONENT package EXCLUDE_FROM_ALL)

install(TARGETS tqx tqx-cli RUNTIME DESTINATION bin ${package})
install(TARGETS profgen picshow tqxres LIBRARY DESTINATION ${TQX_LIB} ${package})
install(TARGETS vtxcms LIBRARY DESTINATION "${TQX_LIB}/Opticap Alpha" ${package})
foreach(edition "Opticap Alpha" "Opticap Gamma" SANE)
    set(manager scanhost_sane)
    if(edition MATCHES "^Opticap (.*)")
        set(manager scanhost_${CMAKE_MATCH_1})
    endif()
    install(TARGETS ${manager} LIBRARY DESTINATION "${TQX_LIB}/${edition}/Scanners" ${package})
    install(DIRECTORY "${TQX_STAGE_DIR}/${edition}/Scanners/" DESTINATION "${TQX_LIB}/${edition}/Scanners"
            ${package} FILES_MATCHING PATTERN "*.bin")
endforeach()

# The registries name the editions by absolute path under the prefix of the
# install; the configuration file lives in /etc/tqx for /usr, else in
# <prefix>/etc/tqx, where the program looks for it.
set(TQX_SANE_REGISTRY_TEMPLATE
"[Software\\Veltrano\\Opticap Alpha]
InstallPath=@ROOT@/SANE
Version=7.5
")
install(CODE "
    set(root \"\${CMAKE_INSTALL_PREFIX}/${TQX_LIB}\")
    set(etc \"\${CMAKE_INSTALL_PREFIX}/etc/tqx\")
    if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
        set(etc /etc/tqx)
    endif()
    string(REPLACE \"@ROOT@\" \"\${root}\" demo [=[${TQX_REGISTRY_TEMPLATE}]=])
    string(REPLACE \"@ROOT@\" \"\${root}\" sane [=[${TQX_SANE_REGISTRY_TEMPLATE}]=])
    file(WRITE \"\$ENV{DESTDIR}\${root}/registry-demo.ini\" \"\${demo}\")
    # The simulated scanners' bed shows a target of the installed Q60/ (in a
    # tree they find it beside them).
    foreach(edition \"Opticap Alpha\" \"Opticap Gamma\")
        file(READ \"${TQX_STAGE_DIR}/\${edition}/Scanners/devices.ini\" devices)
        file(WRITE \"\$ENV{DESTDIR}\${root}/\${edition}/Scanners/devices.ini\"
             \"\${devices}\\n[Paths]\\nQ60=\${CMAKE_INSTALL_PREFIX}/${TQX_SHARE}/Q60\\n\")
    endforeach()
    file(WRITE \"\$ENV{DESTDIR}\${etc}/registry.ini\" \"\${sane}\")
    message(STATUS \"Installing: \$ENV{DESTDIR}\${etc}/registry.ini and \${root}/registry-demo.ini\")
" ${package})

set(data ${CMAKE_SOURCE_DIR}/data)
install(DIRECTORY ${data}/Q60/ DESTINATION ${TQX_SHARE}/Q60 ${package} FILES_MATCHING PATTERN "*.Q60")
install(FILES ${data}/Help/tqx.htm DESTINATION ${TQX_SHARE}/Help ${package})
install(FILES ${data}/desktop/tqx.desktop DESTINATION share/applications ${package})
install(FILES ${data}/desktop/tqx.svg DESTINATION share/icons/hicolor/scalable/apps ${package})
install(FILES ${data}/desktop/tqx.png DESTINATION share/icons/hicolor/256x256/apps ${package})
install(FILES ${data}/desktop/tqx.metainfo.xml DESTINATION share/metainfo
        RENAME ${TQX_PACKAGE_ID}.metainfo.xml ${package})
install(FILES ${TQX_MAN_DIR}/tqx.1.gz ${TQX_MAN_DIR}/tqx-cli.1.gz DESTINATION share/man/man1 ${package})

# The package's documents: the copyright file and the changelog, compressed
# without a time stamp.
set(changelog ${CMAKE_BINARY_DIR}/package/changelog.gz)
add_custom_command(OUTPUT ${changelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/package
    COMMAND gzip -9nc ${data}/package/changelog > ${changelog}
    DEPENDS ${data}/package/changelog)
add_custom_target(package_changelog ALL DEPENDS ${changelog})
install(FILES ${data}/package/copyright ${changelog} DESTINATION share/doc/tqx ${package})

# The configuration file dpkg keeps across upgrades and removes on purge.
file(WRITE ${CMAKE_BINARY_DIR}/package/conffiles "/etc/tqx/registry.ini\n")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tqx)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};TQX;package;/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "TQX maintainers <maintainers@users.noreply.c-seed-366a8ca7.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ICC input profiles for desktop scanners from an IT8.7 target")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "TQX previews the scanner bed, proposes the frame of an IT8.7/2 or IT8.7/1
colour target, scans it at full depth, samples every patch and builds an
ICC version 2 input profile from the target's reference data file. The
profile goes into the user's colour folder, where colord finds it.
.
Scanners are reached through SANE; simulated scanners for trying the
program without one come along (tqx --demo). tqx-cli runs the same
engine from a terminal.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/package/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
set(TQX_DEB_PACKAGE ON)  # the package checks run on this build
