# The Debian package: `cpack -G DEB` in the build directory writes knobelwix_<version>_<arch>.deb.
# Its dependencies come from the libraries the executable links (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME knobelwix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Knobelwix-Team)
set(CPACK_PACKAGE_CONTACT "Knobelwix-Team <knobelwix@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# No double quotes in either text: CPack's generated configuration does not survive them.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small German puzzle program about one question: Was mache ich?")
# CPack keeps the line breaks; Debian wants the long text in lines of at most 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Knobelwix shows one question in its window: Was mache ich? Type a whole
number into the count field (Anzahl) and press the button Los geht's! The
program rolls a six-sided die that many times from a fixed pseudo-random
sequence, notes whether a six came, and answers with three dots either way.

A text that is not a whole number is reported in an error box. The program
reads and writes no files and uses no network. Its user interface is in German.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# A game's binary belongs in /usr/games by Debian's policy, and the section games demands it;
# Knobelwix installs into bin/ like any program, so the package goes to misc.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What dpkg-shlibdeps cannot see: Qt loads its window-system plugins at run time (without them
# the program cannot open a window; without the Wayland one it runs through XWayland on a
# Wayland desktop, or not at all where there is no XWayland), and the layouts' Windows fonts are
# drawn with DejaVu Sans Condensed and Liberation Sans. CPack appends the computed dependencies
# to these.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-wayland, fonts-dejavu-extra, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Debian ships binaries stripped; the debugging information stays in the build tree.
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})

# Same commit, same bytes: the time stamps inside come from SOURCE_DATE_EPOCH or the commit.
set(CPACK_KNOBELWIX_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/SourceDateEpoch.cmake)

include(CPack)
