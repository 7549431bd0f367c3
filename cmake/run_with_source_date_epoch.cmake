# Run by the build for a tool that writes the time it ran into what it makes:
#   cmake -DSOURCE_DIR=<sources> -P <this file> <command> [<argument>...]
# runs the command with SOURCE_DATE_EPOCH set to the commit's time (SourceDateEpoch.cmake), so
# that what it writes is the same bytes from the same commit. The commit's time is read when the
# command runs, as for the Windows programs' headers.
include(${CMAKE_CURRENT_LIST_DIR}/SourceDateEpoch.cmake)
knobelwix_export_source_date_epoch(${SOURCE_DIR})
# The command is what follows this file's name, the argument after -P, on cmake's command line.
set(command)
set(state before)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
    if(state STREQUAL command)
        list(APPEND command "${CMAKE_ARGV${i}}")
    elseif(state STREQUAL script)
        set(state command)
    elseif(CMAKE_ARGV${i} STREQUAL "-P")
        set(state script)
    endif()
endforeach()
execute_process(COMMAND ${command} COMMAND_ERROR_IS_FATAL ANY)
