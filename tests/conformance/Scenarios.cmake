# knobelwix_conformance_scenarios: the names of the scenarios of scenarios.py, read when the build
# is configured, and again whenever the table changes.
execute_process(COMMAND ${Python3_EXECUTABLE} -B ${CMAKE_CURRENT_LIST_DIR}/conformance.py list
                OUTPUT_VARIABLE knobelwix_conformance_scenarios OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/scenarios.py)
