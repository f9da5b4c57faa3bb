# What `cmake --install` puts where (below the prefix, whichever it is at
# install time): the programs in bin, liblinkra.so in the library folder,
# its header in include, the README with the documentation, the manual with
# its pictures. The desktop entries, icons, file types and the launcher's
# folder are in desktop/.
# Tests, benchmarks and fuzz harnesses are never installed.
include(GNUInstallDirs)

set(SUITE_PROGRAMS dabra sattune sattune-cli dabra-cli rxsim)
install(TARGETS ${SUITE_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS linkra LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES link/include/linkra.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${SUITE_PACKAGE_NAME})

# The manual's pages, where the windows look for them, and the screenshots
# they show, beside them as in the source tree (a page shows
# ../screenshots/x.png). A page's pictures are read from the page, so a new
# picture on a page is installed without a list to keep.
file(GLOB manual_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/manual/*.md)
set(manual_pictures "")
foreach(page ${manual_pages})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page})
  file(READ ${page} text)
  # Without the link's "]": a bracket in a list item stops CMake splitting the list.
  string(REGEX MATCHALL "\\(\\.\\./screenshots/[^)]+\\)" links "${text}")
  foreach(link ${links})
    string(REGEX REPLACE "^\\(\\.\\./screenshots/([^)]+)\\)$" "\\1" picture "${link}")
    list(APPEND manual_pictures ${PROJECT_SOURCE_DIR}/docs/screenshots/${picture})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES manual_pictures)
install(FILES ${manual_pages} DESTINATION ${SUITE_MANUAL_INSTALL_DIR})
install(FILES ${manual_pictures} DESTINATION ${CMAKE_INSTALL_DATADIR}/${SUITE_PACKAGE_NAME}/screenshots)

# The programs that link liblinkra.so find it through a path relative to
# their own folder, so an install below any prefix (or a package) works
# without the loader's cache knowing that library folder.
file(RELATIVE_PATH bin_to_lib "/${CMAKE_INSTALL_BINDIR}" "/${CMAKE_INSTALL_LIBDIR}")
set_target_properties(sattune sattune-cli PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_lib}")
