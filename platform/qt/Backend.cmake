# The Qt backend's part of the top directory, included there: Qt 6 Widgets, found at the top so
# that the window tests see it too; the program's images as Qt resources; this folder's library
# as knobelwix_backend; Knobelwix as a desktop program of Linux, installed as debian/ packs it.
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets Test)
qt_standard_project_setup()
# Qt's setup gives installed programs the RUNPATH $ORIGIN:$ORIGIN/../lib, so a copy of the
# program loads any Qt library planted beside it, and CMake pads the build tree's RUNPATH with
# empty entries (the current folder) to make room for it. Knobelwix links only the system's
# libraries: no RUNPATH in either.
set(CMAKE_INSTALL_RPATH "")

add_subdirectory(${PROJECT_SOURCE_DIR}/resources ${PROJECT_BINARY_DIR}/resources)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR} ${PROJECT_BINARY_DIR}/platform/qt)
add_library(knobelwix_backend ALIAS knobelwix_platform_qt)

set(KNOBELWIX_BACKEND_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)

# Makes `target` the program on Qt: it holds no Qt classes of its own, so moc and uic leave it be.
function(knobelwix_backend_program target)
    set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
endfunction()
