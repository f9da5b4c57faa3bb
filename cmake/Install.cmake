# What `cmake --install` puts where (below the prefix, whichever it is at
# install time): the programs in bin, liblinkra.so in the library folder,
# its header in include, the README with the documentation. The desktop
# entries, icons, file types and the launcher's folder are in desktop/.
# Tests, benchmarks and fuzz harnesses are never installed.
include(GNUInstallDirs)

set(SUITE_PROGRAMS dabra sattune sattune-cli dabra-cli rxsim)
install(TARGETS ${SUITE_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS linkra LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES link/include/linkra.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${SUITE_PACKAGE_NAME})

# The programs that link liblinkra.so find it through a path relative to
# their own folder, so an install below any prefix (or a package) works
# without the loader's cache knowing that library folder.
file(RELATIVE_PATH bin_to_lib "/${CMAKE_INSTALL_BINDIR}" "/${CMAKE_INSTALL_LIBDIR}")
set_target_properties(sattune sattune-cli PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_lib}")
