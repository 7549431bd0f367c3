# The browser backend's part of the top directory, included there: this folder's library as
# knobelwix_backend, the site of static files around the program (Site.cmake), and its ZIP for
# users (site/CMakeLists.txt).
add_subdirectory(${CMAKE_CURRENT_LIST_DIR} ${PROJECT_BINARY_DIR}/platform/web)
add_library(knobelwix_backend ALIAS knobelwix_platform_web)

set(KNOBELWIX_BACKEND_PACKAGING ${CMAKE_CURRENT_LIST_DIR}/site)

# Makes `target` the program of the page: its Knobelwix.js and Knobelwix.wasm go into the site.
function(knobelwix_backend_program target)
    knobelwix_web_site(${target})
endfunction()
