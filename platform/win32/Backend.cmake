# The Win32 backend's part of the top directory, included there: the program's resources through
# windres (the RC language is enabled at the top, where the program is made); this folder's
# library as knobelwix_backend; Knobelwix.exe as a Windows program, packed into the ZIP for users
# (packaging/windows).
include(${PROJECT_SOURCE_DIR}/resources/windows/windows.cmake)
include(${PROJECT_SOURCE_DIR}/cmake/WindowsRelease.cmake)

add_subdirectory(${CMAKE_CURRENT_LIST_DIR} ${PROJECT_BINARY_DIR}/platform/win32)
add_library(knobelwix_backend ALIAS knobelwix_platform_win32)

set(KNOBELWIX_BACKEND_PACKAGING ${PROJECT_SOURCE_DIR}/packaging/windows)

# Makes `target` a Windows program (no console) with the icon, the glyphs and the manifest
# compiled in, stripped, with its debug information beside it and the lean run-time parts linked
# in (cmake/WindowsRelease.cmake).
function(knobelwix_backend_program target)
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
    knobelwix_add_windows_resources(${target})
    knobelwix_windows_release(${target})
endfunction()
