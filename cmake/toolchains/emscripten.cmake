# The browser build: WebAssembly with Debian's Emscripten (package emscripten), through the
# toolchain file that the package ships.
#
# Debian's emcc runs its JavaScript tools with node and finds their modules (acorn and the like)
# only through NODE_PATH when the node on the path is not Debian's own. The variable is set here
# for the checks at configure time and handed to every compile and link through a launcher, so
# that a plain `make` in the build folder works as well as `cmake --build`.
set(KNOBELWIX_NODE_PATH /usr/share/nodejs CACHE PATH "Debian's folder of node modules, for emcc")
set(ENV{NODE_PATH} "${KNOBELWIX_NODE_PATH}")
set(CMAKE_C_COMPILER_LAUNCHER env NODE_PATH=${KNOBELWIX_NODE_PATH})
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=${KNOBELWIX_NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=${KNOBELWIX_NODE_PATH})

# Debian's package comes with every library the build links already built, in a frozen cache
# that emcc only reads, so the build needs no cache of its own and works as any user.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# An exception that escapes an event handler travels through the whole program to the report,
# so every part is built with exceptions, and with the same flags.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
