# Hardens every Windows program of the build as Debian's build flags harden the Linux one, keeps
# it small, and makes it the same bytes in any folder:
#   -fstack-protector-strong  stack canaries; the guard and its failure handler come from
#                             libssp, which -static links in, so no libssp-0.dll goes along
#   -D_FORTIFY_SOURCE=2       checked variants of the C library's buffer functions (they need
#                             optimisation to know the buffers' sizes)
#   --dynamicbase             ASLR: Windows may load the program anywhere, which needs its base
#                             relocations, and GNU ld keeps them for a program so linked
#   --nxcompat                DEP: no code runs from the stack or the heap
#   --tsaware                 Remote Desktop gives the program no compatibility fix-ups
#   -Os                       optimised for size, outside a Debug build: the program is a
#                             tenth smaller and starts no slower (bench_startup_wine), as
#                             it waits for windows, not for its own code
#   -ffunction-sections -fdata-sections, --gc-sections
#                             each function and object in a section of its own, so that the
#                             linker leaves out what nothing calls or reads
#   -fno-threadsafe-statics   function-local statics without a lock around their construction:
#                             the programs run on one thread (and Windows calls their window
#                             procedures on the thread that made the window)
#   --no-insert-timestamp     no build time in the PE header; Knobelwix.exe gets the commit's
#                             time instead (WindowsRelease.cmake)
# and the source and build folders mapped to fixed names in the debug information, so that the
# debug file, and the checksum the program keeps of it, do not depend on where the build ran.
add_compile_options(-fstack-protector-strong "$<$<NOT:$<CONFIG:Debug>>:-Os;-D_FORTIFY_SOURCE=2>"
                    -ffunction-sections -fdata-sections
                    $<$<COMPILE_LANGUAGE:CXX>:-fno-threadsafe-statics>
                    -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${PROJECT_BINARY_DIR}" NORMALIZE build_inside_sources)
if(NOT build_inside_sources)
    add_compile_options(-ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
endif()
add_link_options(-fstack-protector-strong LINKER:--gc-sections LINKER:--dynamicbase
                 LINKER:--nxcompat LINKER:--tsaware LINKER:--no-insert-timestamp)
