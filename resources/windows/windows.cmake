# The resources of the Windows build. Include this file in a build for Windows (MinGW-w64's
# windres as the RC compiler) and call, in the folder that creates the executable:
#
#   knobelwix_add_windows_resources(<target>)
#
# which draws the icon and the glyph bitmaps from the art (host Python with Pillow) and compiles
# Knobelwix.rc into <target>.
include_guard(GLOBAL)
enable_language(RC)
include(${CMAKE_CURRENT_LIST_DIR}/../images.cmake)

set(KNOBELWIX_WINDOWS_RESOURCES_DIR ${CMAKE_CURRENT_LIST_DIR})

function(knobelwix_add_windows_resources target)
    knobelwix_draw_images(images windows)
    set(rc ${KNOBELWIX_WINDOWS_RESOURCES_DIR}/Knobelwix.rc)
    target_sources(${target} PRIVATE ${rc})
    set_source_files_properties(${rc} PROPERTIES
        INCLUDE_DIRECTORIES
            "${CMAKE_CURRENT_BINARY_DIR}/images/windows;${KNOBELWIX_WINDOWS_RESOURCES_DIR}"
        OBJECT_DEPENDS "${images};${KNOBELWIX_WINDOWS_RESOURCES_DIR}/Knobelwix.manifest")
endfunction()
