# Compiles and links everything with the flags Debian builds its own packages with, as
# `dpkg-buildflags` gives them for DEB_BUILD_MAINT_OPTIONS=hardening=+all: strong stack
# protector, _FORTIFY_SOURCE, format-string checks, -z relro and -z now (Debian's compiler
# builds PIE by itself). Stack clash
# protection and control-flow protection (CET) are added where dpkg-buildflags does not give
# them yet (dpkg before 1.22) and the compiler has them.
#
# Optimisation and debug information stay the build type's choice. dpkg-buildflags maps the
# folder it runs in to "." in file names; here the source and build folders are mapped instead,
# so the same commit built in two different folders gives the same bytes.
include(CheckCXXCompilerFlag)
find_program(DPKG_BUILDFLAGS_EXECUTABLE dpkg-buildflags REQUIRED)

# The flags of one kind (CPPFLAGS, CXXFLAGS, LDFLAGS) as a list in out_var.
function(knobelwix_dpkg_buildflags kind out_var)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env
                "DEB_BUILD_MAINT_OPTIONS=hardening=+all $ENV{DEB_BUILD_MAINT_OPTIONS}"
                ${DPKG_BUILDFLAGS_EXECUTABLE} --get ${kind}
        OUTPUT_VARIABLE flags
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*|f(file|debug|macro)-prefix-map=.*)$")
    set(${out_var} ${flags} PARENT_SCOPE)
endfunction()

knobelwix_dpkg_buildflags(CPPFLAGS debian_cppflags)
knobelwix_dpkg_buildflags(CXXFLAGS debian_cxxflags)
knobelwix_dpkg_buildflags(LDFLAGS debian_ldflags)

foreach(flag -fstack-clash-protection -fcf-protection)
    if(NOT flag IN_LIST debian_cxxflags)
        string(MAKE_C_IDENTIFIER "KNOBELWIX_HAS${flag}" has_flag)
        check_cxx_compiler_flag(${flag} ${has_flag})
        if(${has_flag})
            list(APPEND debian_cxxflags ${flag})
        endif()
    endif()
endforeach()

# GCC looks at the last matching map first: a build folder outside the sources gets its own.
list(APPEND debian_cxxflags "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.")
cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${PROJECT_BINARY_DIR}" NORMALIZE build_inside_sources)
if(NOT build_inside_sources)
    list(APPEND debian_cxxflags "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
endif()

message(STATUS "Debian build flags: ${debian_cppflags} ${debian_cxxflags} | ${debian_ldflags}")
add_compile_options(${debian_cppflags} ${debian_cxxflags})
add_link_options(${debian_ldflags})
