# The resources of the Windows build. Include this file in a build for Windows (MinGW-w64's
# windres as the RC compiler) and call, in the folder that creates the executable:
#
#   knobelwix_add_windows_resources(<target>)
#
# which draws the icon and the glyph bitmaps from the art (host Python with Pillow), writes the
# version (KNOBELWIX_VERSION, else the project's) into the manifest and a header for the version
# information, and compiles Knobelwix.rc into <target>.
include_guard(GLOBAL)
enable_language(RC)
include(${CMAKE_CURRENT_LIST_DIR}/../images.cmake)

set(KNOBELWIX_WINDOWS_RESOURCES_DIR ${CMAKE_CURRENT_LIST_DIR})

function(knobelwix_add_windows_resources target)
    knobelwix_draw_images(images windows)
    if(NOT KNOBELWIX_VERSION)
        set(KNOBELWIX_VERSION ${PROJECT_VERSION})
    endif()
    # Windows wants four numbers: 0.9 is 0.9.0.0.
    string(REPLACE "." ";" parts ${KNOBELWIX_VERSION})
    list(APPEND parts 0 0 0)
    list(SUBLIST parts 0 4 parts)
    list(JOIN parts "." KNOBELWIX_VERSION_QUAD)
    list(JOIN parts ", " version_numbers)
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/windows-resources)
    configure_file(${KNOBELWIX_WINDOWS_RESOURCES_DIR}/Knobelwix.manifest.in
                   ${generated}/Knobelwix.manifest @ONLY)
    file(CONFIGURE OUTPUT ${generated}/KnobelwixVersion.h CONTENT
         "#define KNOBELWIX_VERSION_QUAD ${version_numbers}\n#define KNOBELWIX_VERSION_TEXT \"${KNOBELWIX_VERSION}\"\n")
    set(rc ${KNOBELWIX_WINDOWS_RESOURCES_DIR}/Knobelwix.rc)
    target_sources(${target} PRIVATE ${rc})
    set_source_files_properties(${rc} PROPERTIES
        INCLUDE_DIRECTORIES "${CMAKE_CURRENT_BINARY_DIR}/images/windows;${generated}"
        OBJECT_DEPENDS "${images};${generated}/Knobelwix.manifest;${generated}/KnobelwixVersion.h")
endfunction()
