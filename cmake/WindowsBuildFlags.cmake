# Hardens every Windows program of the build as Debian's build flags harden the Linux one, and
# makes it the same bytes in any folder:
#   -fstack-protector-strong  stack canaries; the guard and its failure handler come from
#                             libssp, which -static links in, so no libssp-0.dll goes along
#   -D_FORTIFY_SOURCE=2       checked variants of the C library's buffer functions (they need
#                             optimisation to know the buffers' sizes)
#   --dynamicbase             ASLR: Windows may load the program anywhere, which needs its base
#                             relocations, and GNU ld keeps them for a program so linked
#   --nxcompat                DEP: no code runs from the stack or the heap
#   --tsaware                 Remote Desktop gives the program no compatibility fix-ups
#   --no-insert-timestamp     no build time in the PE header; Knobelwix.exe gets the commit's
#                             time instead (WindowsRelease.cmake)
# and the source and build folders mapped to fixed names in the debug information, so that the
# debug file, and the checksum the program keeps of it, do not depend on where the build ran.
add_compile_options(-fstack-protector-strong $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>
                    -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${PROJECT_BINARY_DIR}" NORMALIZE build_inside_sources)
if(NOT build_inside_sources)
    add_compile_options(-ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
endif()
add_link_options(-fstack-protector-strong LINKER:--dynamicbase LINKER:--nxcompat LINKER:--tsaware
                 LINKER:--no-insert-timestamp)
