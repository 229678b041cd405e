# cmake --install puts the program, its manual page and its documents under
# the prefix; cpack -G DEB makes a Debian package of the same files.
include(GNUInstallDirs)

install(TARGETS korvanex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/korvanex.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/korvanex)

set(CPACK_PACKAGE_NAME korvanex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "KORVANEX developers")
set(CPACK_PACKAGE_CONTACT "KORVANEX developers <korvanex@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "wire models of antennas written out as NEC-2 input decks")
# One text: several quoted arguments to set() would make a list, whose ";"
# separators would start the package's Description lines.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A keyboard-driven, full-screen 80 x 25 text program in which antenna engineers\n"
    "build wire models (tapered wires, meshed plates, rigid copies), look at them\n"
    "as a 3-D wire frame and write them out as NEC-2 input decks for nec2c.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The libraries the program links come from dpkg-shlibdeps; the fonts it
# reads and the engine it runs are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL2, chafa and Xlib are loaded when a window or a terminal picture is
# first wanted, so dpkg-shlibdeps does not see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "hershey-fonts-data, console-setup-linux, nec2c, libsdl2-2.0-0, libchafa0, libx11-6")
include(CPack)
