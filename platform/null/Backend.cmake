# The reference backend's part of the top directory, included there when KNOBELWIX_PLATFORM is
# null. Its library is part of every build already (platform/CMakeLists.txt), for the toolkit-free
# tests; here it becomes knobelwix_backend, so the whole program builds and links without any
# toolkit. The program on it shows nothing and ends at once.
add_library(knobelwix_backend ALIAS knobelwix_platform_null)

# The program on the reference backend is a plain program of the build machine.
function(knobelwix_backend_program target)
endfunction()
