# Draws image files from the art at build time. Any build that needs them includes this file: the
# Qt build for its resources and launcher icons, the Windows build for its icon and bitmaps, the
# web build for its site's icon and glyphs.
#
# knobelwix_draw_images(<out_var> <form>...) adds the command that writes the files of each form
# (see draw_images.py) under ${CMAKE_CURRENT_BINARY_DIR}/images and sets <out_var> to their full
# paths. Call it once per folder and form; a target of that folder must depend on the files. The
# forms are named by what they hold, not by a backend: png (the icon and the glyphs at 1x and 2x
# and the icon in the taskbars' sizes), launcher (the menus' icons), windows (ICO and BMP). A
# backend embeds or installs the files under their names relative to the images folder.
include_guard(GLOBAL)

set(KNOBELWIX_ART_DIR ${CMAKE_CURRENT_LIST_DIR})
# The glyphs and their greyed twins are named by the button kinds' table.
set(KNOBELWIX_BITBTN_KINDS ${CMAKE_CURRENT_LIST_DIR}/../platform/BitBtnKinds.def
    ${CMAKE_CURRENT_LIST_DIR}/../platform/layout/bitbtn_kinds.py)

# The first python3 on the path may be one without Pillow (a virtual environment, pyenv); take
# the first one that has it.
function(knobelwix_python_has_pillow result candidate)
    execute_process(COMMAND ${candidate} -c "import PIL.Image"
                    RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
    if(failed)
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()
find_program(KNOBELWIX_PYTHON NAMES python3 NAMES_PER_DIR
             VALIDATOR knobelwix_python_has_pillow REQUIRED
             DOC "Python 3 with Pillow (Debian: python3-pil), which draws the images")

function(knobelwix_draw_images out_var)
    set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/images)
    set(script ${KNOBELWIX_ART_DIR}/draw_images.py)
    execute_process(COMMAND ${KNOBELWIX_PYTHON} ${script} --list ${ARGN}
                    OUTPUT_VARIABLE names COMMAND_ERROR_IS_FATAL ANY)
    # The names come from the script, so a change to it configures again.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script}
                 ${KNOBELWIX_BITBTN_KINDS})
    string(REPLACE "\n" ";" names "${names}")
    set(files)
    foreach(name IN LISTS names)
        if(name)
            list(APPEND files ${out_dir}/${name})
        endif()
    endforeach()
    add_custom_command(
        OUTPUT ${files}
        COMMAND ${KNOBELWIX_PYTHON} ${script} ${out_dir} ${ARGN}
        DEPENDS ${script} ${KNOBELWIX_ART_DIR}/art.py ${KNOBELWIX_BITBTN_KINDS}
        COMMENT "Drawing the images: ${ARGN}"
        VERBATIM)
    set(${out_var} ${files} PARENT_SCOPE)
endfunction()
