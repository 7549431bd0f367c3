# knobelwix_windows_release(<target>) makes a Windows program of the build the one that ships:
#  - with the lean run-time parts of platform/win32 (knobelwix_win32_lean_runtime), which keep
#    the name demangler and the old copy-on-write string out of it;
#  - with a linker map beside it (<program>.map), which bench/exe_size.py sums by archive member
#    to show where the bytes go;
#  - stripped, its debug information in <program>.debug beside it, which a debugger finds through
#    the link that the program keeps: the program stays small, and Wine maps only what runs;
#  - with the commit's time in its PE header (cmake/SourceDateEpoch.cmake), as objcopy and strip
#    write the header anew and take SOURCE_DATE_EPOCH for it.
include_guard(GLOBAL)

function(knobelwix_windows_release target)
    target_link_libraries(${target} PRIVATE knobelwix_win32_lean_runtime)
    target_link_options(${target} PRIVATE "LINKER:-Map=$<TARGET_FILE:${target}>.map")
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DOBJCOPY=${CMAKE_OBJCOPY} -DSTRIP=${CMAKE_STRIP}
                -DPROGRAM=$<TARGET_FILE:${target}> -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                -P ${PROJECT_SOURCE_DIR}/cmake/split_debug_information.cmake
        VERBATIM)
endfunction()
