# What `make install` puts where, and the packages `make package` makes of it: a Debian package
# on Linux, and for Windows a zip of one folder with the programs, the README and a note.
include(GNUInstallDirs)

if(WIN32)
  install(TARGETS superpose superpose-examples RUNTIME DESTINATION .)
  # Text files with Windows line ends, so that any editor shows them as they are meant.
  set(zipFolder ${CMAKE_BINARY_DIR}/zip)
  configure_file(README.md ${zipFolder}/README.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(doc/how-to-start.txt.in ${zipFolder}/HOW-TO-START.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${zipFolder}/README.txt ${zipFolder}/HOW-TO-START.txt DESTINATION .)
else()
  install(TARGETS superpose superpose-examples RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  add_subdirectory(doc)
endif()

# Everything that is installed, and no more: `make install` and `make package` build this
# instead of the whole tree with its test suite.
add_custom_target(installables DEPENDS superpose superpose-examples)
if(NOT WIN32)
  add_dependencies(installables manual_pages package_changelog)
endif()

set(CPACK_PACKAGE_NAME superpose)
set(CPACK_PACKAGE_VENDOR "the superpose developers")
set(CPACK_PACKAGE_CONTACT "superpose developers <superpose@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "superposition of domestic hot-water load profiles")
# Lines of at most 80 characters, as Debian's tools show them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "superpose adds domestic hot-water load profiles (a year of flow rates in\n"
  "litres per hour at a step of 1, 6 or 60 minutes) record by record into the\n"
  "profile of several flats or a whole building, and reports the year's load.\n"
  "Its classic dialogue asks for the time step and the daily volumes, and its\n"
  "commands do the same in scripts. The tool superpose-examples writes a set of\n"
  "example profiles to try it on.")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME superpose-${PROJECT_VERSION}-windows-x86_64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The libraries the programs link against, found by dpkg-shlibdeps rather than written here.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)
include(CPack)
