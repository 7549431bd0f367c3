# Run by the build after a Windows program is linked (WindowsRelease.cmake):
#   cmake -DOBJCOPY=... -DSTRIP=... -DPROGRAM=<program> -DSOURCE_DIR=<sources> -P <this file>
# Moves the debug information into <program>.debug, strips the program and gives it the link to
# that file, all with SOURCE_DATE_EPOCH set to the commit's time, which objcopy and strip write
# into the PE headers of both files.
include(${CMAKE_CURRENT_LIST_DIR}/SourceDateEpoch.cmake)
knobelwix_export_source_date_epoch(${SOURCE_DIR})
cmake_path(GET PROGRAM FILENAME name)
cmake_path(GET PROGRAM PARENT_PATH folder)
# The link names the debug file without a folder, so it is found beside the program wherever
# that lies, and its checksum covers the file's bytes alone.
foreach(step
        "${OBJCOPY};--only-keep-debug;${name};${name}.debug"
        "${STRIP};--strip-all;${name}"
        "${OBJCOPY};--add-gnu-debuglink=${name}.debug;${name}")
    execute_process(COMMAND ${step} WORKING_DIRECTORY ${folder} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
