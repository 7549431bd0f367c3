# knobelwix_check_toolkit_free(<target> <source>...): the build of <target> fails when one of
# the sources reaches a header that is neither the platform interface's nor the standard
# library's (cmake/check_toolkit_free.py says how that is told): the program's module and its
# entry are written against the platform interface alone, on every backend. The compiler lists
# the headers with the target's own include folders and definitions each time the target is
# linked, which is each time one of its objects has been compiled anew.
set(KNOBELWIX_TOOLKIT_FREE_CHECK ${CMAKE_CURRENT_LIST_DIR}/check_toolkit_free.py)

function(knobelwix_check_toolkit_free target)
    set(includes "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
    set(definitions "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
    separate_arguments(cxx_flags NATIVE_COMMAND "${CMAKE_CXX_FLAGS}")
    list(TRANSFORM cxx_flags PREPEND --flag=)
    set(launcher ${CMAKE_CXX_COMPILER_LAUNCHER})
    list(TRANSFORM launcher PREPEND --launcher=)
    list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    # The platform interface: the folders of the layers below the module, not their subfolders
    # (a backend is one).
    set(folders ${PROJECT_SOURCE_DIR}/experiment ${PROJECT_SOURCE_DIR}/platform
                ${PROJECT_SOURCE_DIR}/ui)
    list(TRANSFORM folders PREPEND --folder=)
    add_custom_command(TARGET ${target} PRE_LINK
        COMMAND "${Python3_EXECUTABLE}" -B "${KNOBELWIX_TOOLKIT_FREE_CHECK}"
                ${launcher} --compiler=${CMAKE_CXX_COMPILER}
                --flag=-std=c++20 ${cxx_flags}
                "$<$<BOOL:${includes}>:--flag=-I$<JOIN:${includes},;--flag=-I>>"
                "$<$<BOOL:${definitions}>:--flag=-D$<JOIN:${definitions},;--flag=-D>>"
                ${folders} --generated=${PROJECT_BINARY_DIR}
                ${ARGN}
        COMMENT "Checking that ${target} sees no toolkit"
        COMMAND_EXPAND_LISTS VERBATIM)
endfunction()
