# Fails the build when a file that writes the version out by hand names another one than
# debian/changelog: the program's captions and information text, the metainfo's newest release,
# the README's file names of the package and the ZIPs, and the tests and drivers that expect them.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(checked
    ui/uKnobelwix.ui ui/InformationText.cpp packaging/org.example.knobelwix.metainfo.xml README.md)
file(GLOB_RECURSE expecting RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.py
     ${PROJECT_SOURCE_DIR}/drive/*.py)
list(TRANSFORM checked PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE checked_paths)
list(TRANSFORM expecting PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE expecting_paths)
set(stamp ${CMAKE_BINARY_DIR}/version-checked)
add_custom_command(
    OUTPUT ${stamp}
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/check_version.py
            ${KNOBELWIX_VERSION} ${KNOBELWIX_RELEASE_DATE} ${checked} -- ${expecting}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/check_version.py ${checked_paths} ${expecting_paths}
    COMMENT "Checking that every file names version ${KNOBELWIX_VERSION}"
    VERBATIM)
add_custom_target(knobelwix_version_check ALL DEPENDS ${stamp})
