# Read by cpack before it packs. The package's files and archive members carry the time in
# SOURCE_DATE_EPOCH, as Debian sets it for a reproducible build; without it in the environment
# they carry the time of the last commit rather than the time of the build, so packing the same
# commit twice gives the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    find_program(KNOBELWIX_GIT git)
    if(KNOBELWIX_GIT)
        execute_process(
            COMMAND ${KNOBELWIX_GIT} -C ${CPACK_KNOBELWIX_SOURCE_DIR} log -1 --format=%ct
            OUTPUT_VARIABLE commit_time
            OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE git_status
            ERROR_QUIET)
    endif()
    if(KNOBELWIX_GIT AND git_status EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
        set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
    else()
        message(WARNING "The sources are not a git checkout and SOURCE_DATE_EPOCH is not set: "
                        "the package carries the time of this build.")
    endif()
endif()
