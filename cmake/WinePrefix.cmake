# The Wine prefix that the Windows build runs its programs in: one of the build directory's own,
# so that building and testing never touch ~/.wine, and a fresh build directory always starts
# from the same freshly made Windows installation. Wine's environment for it:
#   WINEPREFIX        the prefix, inside the build directory
#   WINEARCH=win32    a 32-bit-only prefix: the programs are 32-bit, and it is made faster
#   WINEDEBUG=-all    no debug channels, whose messages would land in the tests' output
#   WINEDLLOVERRIDES  without mscoree and mshtml, so that making the prefix does not offer to
#                     install a .NET runtime and an HTML engine
#   DISPLAY unset     the console tests need no X server and never open a window on one
# Defines
#   KNOBELWIX_WINEPREFIX  the prefix's directory
#   KNOBELWIX_WINE_ENV    the variables above as NAME=value (DISPLAY aside), for programs such as
#                         the start-up benchmark that start Wine on a display of their own
#   wine_prefix           the target that makes the prefix, once; whatever runs a program under
#                         Wine at build time depends on it, so that parallel build steps never
#                         race to make it
# and wraps CMAKE_CROSSCOMPILING_EMULATOR (the toolchain's `wine`) into
# `cmake -E env --unset=DISPLAY <environment> python3 wine_test_runner.py wine`, which add_test
# and the test discovery use: the runner tells a crash of Wine after a test has passed from a
# failing test and says so in the test's output (cmake/wine_test_runner.py).
set(KNOBELWIX_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(KNOBELWIX_WINE_ENV
    WINEPREFIX=${KNOBELWIX_WINEPREFIX} WINEARCH=win32 WINEDEBUG=-all
    WINEDLLOVERRIDES=mscoree,mshtml=)

# The tests need Wine; a build of the program alone does not.
if(KNOBELWIX_TESTS)
    set(wine_required REQUIRED)
endif()
find_program(KNOBELWIX_WINE NAMES ${CMAKE_CROSSCOMPILING_EMULATOR} ${wine_required})
find_program(KNOBELWIX_WINESERVER wineserver ${wine_required})
find_package(Python3 3.9 REQUIRED COMPONENTS Interpreter)
set(wine_env ${CMAKE_COMMAND} -E env --unset=DISPLAY ${KNOBELWIX_WINE_ENV})
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${wine_env} ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/wine_test_runner.py
    ${KNOBELWIX_WINE})

# wineboot makes the prefix; its registry reaches the disk only when the Wine server ends, which
# wineserver --wait waits for. The stamp lives inside the prefix, so deleting the prefix makes
# it again.
set(wine_prefix_stamp ${KNOBELWIX_WINEPREFIX}/knobelwix-prefix-made)
add_custom_command(
    OUTPUT ${wine_prefix_stamp}
    COMMAND ${wine_env} ${KNOBELWIX_WINE} wineboot --init
    COMMAND ${wine_env} ${KNOBELWIX_WINESERVER} --wait
    COMMAND ${CMAKE_COMMAND} -E touch ${wine_prefix_stamp}
    COMMENT "Making the Wine prefix ${KNOBELWIX_WINEPREFIX}"
    VERBATIM)
add_custom_target(wine_prefix DEPENDS ${wine_prefix_stamp})
