# The browsers that the web build's page is walked in, and how a test is registered for each.
# Defines
#   KNOBELWIX_CHROMIUM, KNOBELWIX_FIREFOX  Debian's chromium and firefox-esr, or the ones these
#                         settings name; without one its tests say that it is missing
#   KNOBELWIX_BROWSER_TEST_PYTHON  the Python the browser tests run in: the build's when it has
#                         Debian's python3-websocket (which speaks Firefox's WebSocket), or else
#                         the system's
#   knobelwix_add_browser_test(PREFIX <prefix> SCENARIO <scenario> [LABELS <label>...]
#                              COMMAND <script> <argument>...)
#                         the test <prefix>.<scenario> in Chromium and <prefix>.firefox.<scenario>
#                         in Firefox: the script run in that Python with KNOBELWIX_BROWSER naming
#                         the browser (drive/browser.py takes it from there), labelled with the
#                         labels and the browser's name; an exit code of 77 (a scenario that the
#                         browser cannot play) shows as skipped
include_guard(GLOBAL)
find_program(KNOBELWIX_CHROMIUM NAMES chromium chromium-browser google-chrome
             NO_CMAKE_FIND_ROOT_PATH DOC "The Chromium the browser tests drive")
find_program(KNOBELWIX_FIREFOX NAMES firefox-esr firefox
             NO_CMAKE_FIND_ROOT_PATH DOC "The Firefox the browser tests drive")
# Until one has it, each configuration looks again, and the Firefox tests say what is missing.
if(NOT KNOBELWIX_BROWSER_TEST_PYTHON)
    foreach(candidate ${Python3_EXECUTABLE} /usr/bin/python3)
        execute_process(COMMAND ${candidate} -c "import websocket"
                        RESULT_VARIABLE no_websocket OUTPUT_QUIET ERROR_QUIET)
        if(no_websocket EQUAL 0)
            set(KNOBELWIX_BROWSER_TEST_PYTHON ${candidate} CACHE FILEPATH
                "The Python the browser tests run in (one with python3-websocket)" FORCE)
            break()
        endif()
    endforeach()
endif()
if(NOT KNOBELWIX_BROWSER_TEST_PYTHON)
    set(KNOBELWIX_BROWSER_TEST_PYTHON ${Python3_EXECUTABLE})
endif()

function(knobelwix_add_browser_test)
    cmake_parse_arguments(PARSE_ARGV 0 test "" "PREFIX;SCENARIO" "LABELS;COMMAND")
    foreach(browser chromium firefox)
        string(TOUPPER ${browser} variable)
        set(name ${test_PREFIX}.${browser}.${test_SCENARIO})
        if(browser STREQUAL "chromium")
            set(name ${test_PREFIX}.${test_SCENARIO})
        endif()
        set(environment KNOBELWIX_BROWSER=${browser})
        if(KNOBELWIX_${variable})
            list(APPEND environment KNOBELWIX_${variable}=${KNOBELWIX_${variable}})
        endif()
        add_test(NAME ${name} COMMAND ${KNOBELWIX_BROWSER_TEST_PYTHON} -B ${test_COMMAND})
        set_tests_properties(${name} PROPERTIES LABELS "${test_LABELS};${browser}"
                             SKIP_RETURN_CODE 77 ENVIRONMENT "${environment}")
    endforeach()
endfunction()
