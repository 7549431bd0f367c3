# Run by the build for a tool that writes the time it ran into what it makes:
#   cmake -DSOURCE_DIR=<sources> -P <this file> <command> [<argument>...]
# runs the command with SOURCE_DATE_EPOCH set to the commit's time (SourceDateEpoch.cmake), so
# that what it writes is the same bytes from the same commit. The commit's time is read when the
# command runs, as for the Windows programs' headers.
include(${CMAKE_CURRENT_LIST_DIR}/SourceDateEpoch.cmake)
knobelwix_export_source_date_epoch(${SOURCE_DIR})
# The command is what follows this file's name, the argument after -P, on cmake's command line
# (as a CMake list, so no argument may hold a semicolon).
set(first_of_command 0)
set(command)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
    if(first_of_command AND i GREATER_EQUAL first_of_command)
        list(APPEND command "${CMAKE_ARGV${i}}")
    elseif(NOT first_of_command AND "${CMAKE_ARGV${i}}" STREQUAL "-P")
        math(EXPR first_of_command "${i} + 2")
    endif()
endforeach()
if(NOT command)
    message(FATAL_ERROR "No command to run after ${CMAKE_CURRENT_LIST_FILE}")
endif()
execute_process(COMMAND ${command} COMMAND_ERROR_IS_FATAL ANY)
