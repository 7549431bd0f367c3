# The Win32 backend's part of the top directory, included there: the program's resources through
# windres (the RC language is enabled at the top, where the program is made); this folder's
# library as knobelwix_backend; Knobelwix.exe as a Windows program, packed into the ZIP for users
# (packaging/windows).
include(${PROJECT_SOURCE_DIR}/resources/windows/windows.cmake)

add_subdirectory(${CMAKE_CURRENT_LIST_DIR} ${PROJECT_BINARY_DIR}/platform/win32)
add_library(knobelwix_backend ALIAS knobelwix_platform_win32)

set(KNOBELWIX_BACKEND_PACKAGING ${PROJECT_SOURCE_DIR}/packaging/windows)

# Makes `target` a Windows program (no console) with the icon, the glyphs and the manifest
# compiled in. Its debug information goes into <program>.exe.debug beside it, which a debugger
# finds through the link that the program keeps: the program itself stays small, and Wine maps
# only what runs.
function(knobelwix_backend_program target)
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
    knobelwix_add_windows_resources(${target})
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE_NAME:${target}>
                $<TARGET_FILE_NAME:${target}>.debug
        COMMAND ${CMAKE_STRIP} --strip-all $<TARGET_FILE_NAME:${target}>
        COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug
                $<TARGET_FILE_NAME:${target}>
        WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
        VERBATIM)
endfunction()
