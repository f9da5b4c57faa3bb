# The Debian package: what `cmake --install` installs (cmake/Install.cmake,
# desktop/), below /usr, built by `cpack` from an already built tree
# (`make package`). The menu, file-type and icon caches are refreshed by the
# triggers of the packages that own them; liblinkra.so gets CPack's ldconfig
# call.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${SUITE_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
if(NOT CPACK_PACKAGE_CONTACT)
  set(CPACK_PACKAGE_CONTACT "Receiver suite maintainers <maintainers@users.noreply.c-seed-4d8309f7.example>")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editors and tools for digital satellite receivers on a serial cable")
# The text below the summary; CPack puts the summary first and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Sattune edits a receiver's settings files (.tcd) and sends them to the
receiver through liblinkra.so, the link library with a plain C API; Dabra
edits channel-database images (.bin), imports SatCoDx lists, exports C
headers and loads software and databases into the receiver; Runbay starts
them. Command-line tools: sattune-cli, dabra-cli and rxsim, a simulated
receiver on a pseudo-terminal.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The libraries the programs link decide the rest; the windows also need a
# Qt platform plugin, which Qt's own packages only recommend, and the
# printed lists the font they are laid out in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core")
include(CPack)
