# Compiles stored form layouts (Qt Designer .ui files) into C++ headers at build time.
#
#   knobelwix_compile_layout(<target> <layout.ui> [FORM_HEADER <header.h>])
#
# generates <layout>Layout.h (uKnobelwix.ui gives uKnobelwixLayout.h) from the layout whenever the
# layout or the generator changes, and lets <target> include it and TFormDescription.h. With
# FORM_HEADER, the header that declares the form's class, it also lists the class's fields and
# handlers for the form's constructor to bind, and a field or handler that the layout lacks fails
# the build.
# A layout the generator refuses fails the build with the file, the line and what is wrong.
#
# The generator runs on the build host, also in a cross build: set Python3_EXECUTABLE when the
# host's interpreter is not found on its own.

include_guard(GLOBAL)

set(KNOBELWIX_LAYOUT_COMPILER "${CMAKE_CURRENT_LIST_DIR}/compile_layout.py")
# What the compiler reads besides the layout: the button kinds' table and its reader.
set(KNOBELWIX_LAYOUT_COMPILER_INPUTS "${CMAKE_CURRENT_LIST_DIR}/bitbtn_kinds.py"
    "${CMAKE_CURRENT_LIST_DIR}/../BitBtnKinds.def")
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH _knobelwix_platform_dir)

# The typed description the generated headers fill in (platform/TFormDescription.h); standard
# library only.
add_library(knobelwix_form_description INTERFACE)
target_include_directories(knobelwix_form_description INTERFACE "${_knobelwix_platform_dir}")
target_compile_features(knobelwix_form_description INTERFACE cxx_std_20)

function(knobelwix_compile_layout target layout)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "FORM_HEADER" "")
    # Looked for on first use, so a build that compiles no layout needs no Python.
    if(NOT Python3_EXECUTABLE)
        # A program of the build host, even when the root path of a cross build says otherwise.
        set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
        find_package(Python3 3.9 REQUIRED COMPONENTS Interpreter)
        set(Python3_EXECUTABLE "${Python3_EXECUTABLE}" CACHE FILEPATH "Python 3 of the build host")
    endif()
    cmake_path(ABSOLUTE_PATH layout BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
               NORMALIZE OUTPUT_VARIABLE source)
    cmake_path(GET source STEM stem)
    # One folder per target, so two targets may compile the same layout.
    set(output_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_layouts")
    set(header "${output_dir}/${stem}Layout.h")
    file(MAKE_DIRECTORY "${output_dir}")
    set(form_header)
    if(arg_FORM_HEADER)
        cmake_path(ABSOLUTE_PATH arg_FORM_HEADER BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
                   NORMALIZE OUTPUT_VARIABLE form_header)
    endif()
    add_custom_command(
        OUTPUT "${header}"
        COMMAND "${Python3_EXECUTABLE}" "${KNOBELWIX_LAYOUT_COMPILER}" "${source}" "${header}"
                ${form_header}
        DEPENDS "${source}" "${KNOBELWIX_LAYOUT_COMPILER}" ${KNOBELWIX_LAYOUT_COMPILER_INPUTS}
                ${form_header}
        COMMENT "Compiling the layout ${layout}"
        VERBATIM)
    target_sources(${target} PRIVATE "${header}")
    target_include_directories(${target} PRIVATE "${output_dir}")
    target_link_libraries(${target} PRIVATE knobelwix_form_description)
endfunction()
