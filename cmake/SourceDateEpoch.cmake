# knobelwix_source_date_epoch(<out_var> <source_dir>) sets <out_var> to the time that the build's
# time stamps carry, in seconds since 1970: SOURCE_DATE_EPOCH when the environment has it (as a
# Debian build sets it), else the time of the sources' last commit, so that two builds of the
# same commit give the same bytes. Outside a git checkout and without SOURCE_DATE_EPOCH it is
# empty, and the time stamps are the build's.
include_guard(GLOBAL)

function(knobelwix_source_date_epoch out_var source_dir)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        set(${out_var} $ENV{SOURCE_DATE_EPOCH} PARENT_SCOPE)
        return()
    endif()
    find_program(KNOBELWIX_GIT git)
    if(KNOBELWIX_GIT)
        execute_process(
            COMMAND ${KNOBELWIX_GIT} -C ${source_dir} log -1 --format=%ct
            OUTPUT_VARIABLE commit_time
            OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE git_status
            ERROR_QUIET)
    endif()
    if(KNOBELWIX_GIT AND git_status EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
        set(${out_var} ${commit_time} PARENT_SCOPE)
    else()
        message(WARNING "The sources are not a git checkout and SOURCE_DATE_EPOCH is not set: "
                        "the time stamps are this build's.")
        set(${out_var} "" PARENT_SCOPE)
    endif()
endfunction()

# knobelwix_export_source_date_epoch(<source_dir>) puts that time into the environment as
# SOURCE_DATE_EPOCH, for the tools that the running script starts and that write time stamps
# (cpack, objcopy, strip); without one the environment stays as it is.
function(knobelwix_export_source_date_epoch source_dir)
    knobelwix_source_date_epoch(epoch ${source_dir})
    if(epoch)
        set(ENV{SOURCE_DATE_EPOCH} ${epoch})
    endif()
endfunction()
