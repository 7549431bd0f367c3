# The site in ${CMAKE_BINARY_DIR}/site: the start script, the fonts, the icon and the button
# glyphs with their @2x twins (target knobelwix_site); knobelwix_web_site(<program>) puts the
# program's Knobelwix.js and Knobelwix.wasm beside them and then the page (Knobelwix.html, and
# the same as index.html so that the folder's address serves it) and its style sheet, with the
# program's main window in them. site/CMakeLists.txt packs the
# site for users.
include(${PROJECT_SOURCE_DIR}/resources/images.cmake)
set(site ${CMAKE_BINARY_DIR}/site)
set(page ${CMAKE_CURRENT_SOURCE_DIR}/page)

# fontTools (Debian: python3-fonttools, with python3-brotli for WOFF2) cuts the fonts down.
function(knobelwix_python_has_fonttools result candidate)
    execute_process(COMMAND ${candidate} -c "import fontTools.subset, brotli"
                    RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
    if(failed)
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()
find_program(KNOBELWIX_FONTTOOLS_PYTHON NAMES python3 NAMES_PER_DIR
             PATHS /usr/bin NO_CMAKE_FIND_ROOT_PATH
             VALIDATOR knobelwix_python_has_fonttools REQUIRED
             DOC "Python 3 with fontTools and Brotli (Debian: python3-fonttools python3-brotli)")

# The faces of the Linux build, from Debian's packages fonts-dejavu-extra and fonts-liberation2.
set(KNOBELWIX_FONT_DIRS /usr/share/fonts/truetype/dejavu /usr/share/fonts/truetype/liberation2
    CACHE STRING "Where the faces the page serves are found")
foreach(face IN ITEMS DejaVuSansCondensed DejaVuSansCondensed-Bold LiberationSans-Bold)
    string(MAKE_C_IDENTIFIER ${face} variable)
    find_file(KNOBELWIX_FONT_${variable} ${face}.ttf PATHS ${KNOBELWIX_FONT_DIRS}
              NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
endforeach()

# terser (Debian: node-terser) minifies the page's scripts, through minify_script.js.
function(knobelwix_node_has_terser result candidate)
    execute_process(COMMAND env NODE_PATH=${KNOBELWIX_NODE_PATH} ${candidate} -e "require('terser')"
                    RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
    if(failed)
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()
find_program(KNOBELWIX_TERSER_NODE NAMES node nodejs NAMES_PER_DIR NO_CMAKE_FIND_ROOT_PATH
             VALIDATOR knobelwix_node_has_terser REQUIRED
             DOC "Node.js that finds terser in KNOBELWIX_NODE_PATH (Debian: node-terser)")
find_program(KNOBELWIX_NODE NAMES node nodejs REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(minify_script env NODE_PATH=${KNOBELWIX_NODE_PATH} ${KNOBELWIX_TERSER_NODE}
    ${CMAKE_CURRENT_LIST_DIR}/site/minify_script.js)

# The start script, minified, and the style sheet, minified into the build tree: the page is
# written with the program's main window in it once the program is built (knobelwix_web_site),
# and the window's rules are appended to the style sheet then.
set(page_files ${site}/start.js ${CMAKE_CURRENT_BINARY_DIR}/Knobelwix.css)
add_custom_command(OUTPUT ${site}/start.js
                   COMMAND ${minify_script} ${page}/start.js ${site}/start.js
                   DEPENDS ${page}/start.js ${CMAKE_CURRENT_LIST_DIR}/site/minify_script.js
                   VERBATIM)
set(minify_css ${CMAKE_CURRENT_LIST_DIR}/site/minify_css.py)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/Knobelwix.css
                   COMMAND ${KNOBELWIX_FONTTOOLS_PYTHON} -B ${minify_css} ${page}/Knobelwix.css
                           ${CMAKE_CURRENT_BINARY_DIR}/Knobelwix.css
                   DEPENDS ${page}/Knobelwix.css ${minify_css}
                   VERBATIM)

# The fonts, and the copyright and licence texts of the faces they are cut from. fontTools
# writes the time in each font's header from SOURCE_DATE_EPOCH, the commit's time.
set(fonts ${site}/fonts)
set(subset ${CMAKE_CURRENT_SOURCE_DIR}/site/subset_fonts.py)
# "Arial" only sets the heading, whose text the layout holds: its face keeps only those letters.
set(layout ${PROJECT_SOURCE_DIR}/ui/uKnobelwix.ui)
set(font_files ${fonts}/KnobelwixSans.woff2 ${fonts}/KnobelwixSans-Bold.woff2
               ${fonts}/KnobelwixHeading-Bold.woff2)
add_custom_command(
    OUTPUT ${font_files}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -P ${PROJECT_SOURCE_DIR}/cmake/run_with_source_date_epoch.cmake
            ${KNOBELWIX_FONTTOOLS_PYTHON} ${subset} ${fonts} --layout ${layout}
            "${KNOBELWIX_FONT_DejaVuSansCondensed}=KnobelwixSans.woff2=Knobelwix Sans"
            "${KNOBELWIX_FONT_DejaVuSansCondensed_Bold}=KnobelwixSans-Bold.woff2=Knobelwix Sans"
            "${KNOBELWIX_FONT_LiberationSans_Bold}=KnobelwixHeading-Bold.woff2=Knobelwix Heading=Arial"
    DEPENDS ${subset} ${layout} ${PROJECT_SOURCE_DIR}/cmake/run_with_source_date_epoch.cmake
            ${KNOBELWIX_FONT_DejaVuSansCondensed}
            ${KNOBELWIX_FONT_DejaVuSansCondensed_Bold} ${KNOBELWIX_FONT_LiberationSans_Bold}
    COMMENT "Cutting the page's fonts down to Windows-1252"
    VERBATIM)
foreach(package IN ITEMS fonts-dejavu-extra fonts-liberation2)
    set(copyright /usr/share/doc/${package}/copyright)
    if(EXISTS ${copyright})
        list(APPEND font_files ${fonts}/${package}.copyright.txt)
        add_custom_command(OUTPUT ${fonts}/${package}.copyright.txt
                           COMMAND ${CMAKE_COMMAND} -E copy ${copyright}
                                   ${fonts}/${package}.copyright.txt
                           DEPENDS ${copyright} VERBATIM)
    endif()
endforeach()

# The icon and glyphs, drawn from the art as for the Qt build, then copied into the site; not the
# greyed twins, as the program disables no button.
knobelwix_draw_images(drawn png)
set(shown ${drawn})
list(FILTER shown EXCLUDE REGEX "(DISABLED|-disabled)")
set(image_files)
foreach(file IN LISTS shown)
    cmake_path(RELATIVE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/images
               OUTPUT_VARIABLE relative)
    list(APPEND image_files ${site}/${relative})
    add_custom_command(OUTPUT ${site}/${relative}
                       COMMAND ${CMAKE_COMMAND} -E copy ${file} ${site}/${relative}
                       DEPENDS ${file} VERBATIM)
endforeach()

# The served faces' metrics, in which the page's main window is laid out at build time.
set(face_metrics ${CMAKE_CURRENT_BINARY_DIR}/face_metrics.json)
add_custom_command(OUTPUT ${face_metrics}
                   COMMAND ${KNOBELWIX_FONTTOOLS_PYTHON} -B
                           ${CMAKE_CURRENT_LIST_DIR}/site/face_metrics.py ${page}/Knobelwix.css
                           ${site} ${face_metrics}
                   DEPENDS ${CMAKE_CURRENT_LIST_DIR}/site/face_metrics.py ${page}/Knobelwix.css
                           ${font_files}
                   VERBATIM)

add_custom_target(knobelwix_site ALL
                  DEPENDS ${page_files} ${font_files} ${image_files} ${face_metrics})

# Emscripten leaves the names of its .js as written; once linked, the script is minified in
# place (any program whose page waits for its .js, the benchmark's bare page too).
function(knobelwix_web_minify program)
    set(minify_script env NODE_PATH=${KNOBELWIX_NODE_PATH} ${KNOBELWIX_TERSER_NODE}
        ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/site/minify_script.js)
    add_custom_command(TARGET ${program} POST_BUILD
                       COMMAND ${minify_script} $<TARGET_FILE:${program}>
                               $<TARGET_FILE:${program}>
                       VERBATIM)
endfunction()

# The program's module goes into the site beside the page.
#
# Asyncify would unwind and rewind the stack through every function of the program that
# allocates or calls through a pointer (an exception's landing pad is such a call), which makes
# the module a quarter larger; never_waits.txt names those that never wait for the page,
# directly or through what they call: the library's strings, vectors, allocation and exception
# support, and the program's conversions and layout arithmetic. A function that shows a box or
# waits for an event must never be named there.
function(knobelwix_web_site program)
    set(never_waits ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/never_waits.txt)
    set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site)
    set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${never_waits})
    target_link_options(${program} PRIVATE -sASYNCIFY_REMOVE=@${never_waits})
    add_dependencies(${program} knobelwix_site)
    knobelwix_web_minify(${program})
    knobelwix_web_page(${program})
endfunction()

# The page, Knobelwix.html and the same as index.html, and its style sheet, with the program's
# main window in them as the program lays it out on a desktop's screen: the program is run
# under Node until it shows that window (site/prerender_window.js), so that the browser paints
# the window from the HTML before the module has arrived (target knobelwix_page). The HTML
# carries the style sheet with the faces in it (face_metrics.json is made from them, so the
# page follows the faces); Knobelwix.css is the same sheet for a server that refuses it inline.
function(knobelwix_web_page program)
    set(site ${CMAKE_BINARY_DIR}/site)
    set(here ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
    set(prerender ${here}/site/prerender_window.js)
    set(page_binary_dir ${CMAKE_BINARY_DIR}/platform/web)
    add_custom_command(
        OUTPUT ${site}/Knobelwix.html ${site}/index.html ${site}/Knobelwix.css
        COMMAND ${KNOBELWIX_NODE} ${prerender} ${site} ${page_binary_dir}/face_metrics.json
                ${here}/page/Knobelwix.html ${page_binary_dir}/Knobelwix.css
                ${site}/Knobelwix.html ${site}/Knobelwix.css
        COMMAND ${CMAKE_COMMAND} -E copy ${site}/Knobelwix.html ${site}/index.html
        DEPENDS ${program} ${prerender} ${here}/page/Knobelwix.html
                ${page_binary_dir}/Knobelwix.css ${page_binary_dir}/face_metrics.json
        COMMENT "Writing the page with its main window"
        VERBATIM)
    add_custom_target(knobelwix_page ALL
                      DEPENDS ${site}/Knobelwix.html ${site}/index.html ${site}/Knobelwix.css)
endfunction()
