# Cross-builds Knobelwix as a 32-bit Windows program with Debian's MinGW-w64 (g++-mingw-w64-i686)
# and runs what the build itself must run (test discovery, the tests) under Wine.
#
# The compilers are the -win32 variants, GCC's thread model on Windows' own primitives: the
# program has one thread, and the other model (-posix) brings winpthreads along for nothing but
# libstdc++'s guard of function-local statics and its exception allocator, some 30 KB of
# Knobelwix.exe. This model has no std::thread, std::mutex, std::condition_variable or
# std::call_once (GCC 12); the statics' guard is built on Windows' own semaphores.
# -static links libgcc and libstdc++ in, so an .exe needs no DLL beyond Windows' own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(mingw_target i686-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_target}-gcc-win32)
set(CMAKE_CXX_COMPILER ${mingw_target}-g++-win32)
set(CMAKE_RC_COMPILER ${mingw_target}-windres)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Headers, libraries and CMake packages come from the MinGW-w64 tree only, never from the host;
# programs (Python, gzip, ...) are the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_target})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Built programs run under Wine (packages wine and wine32:i386). cmake/WinePrefix.cmake gives
# the build a Wine prefix of its own and wraps this command with the environment for it.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
