# The version of Knobelwix and the date it was released, read from the newest entry of
# debian/changelog: a new version is that one entry, which Debian's tools need anyway. Included
# before project(), which takes the version from here. Defines
#   KNOBELWIX_VERSION       the version, such as 0.9
#   KNOBELWIX_RELEASE_DATE  the entry's date as YYYY-MM-DD (manual page, metainfo)
# Everything else that names the version is generated from these or checked against them at
# build time (cmake/check_version.py).
set(KNOBELWIX_CHANGELOG ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KNOBELWIX_CHANGELOG})
file(STRINGS ${KNOBELWIX_CHANGELOG} _knobelwix_changelog LIMIT_COUNT 40)

list(GET _knobelwix_changelog 0 _knobelwix_heading)
if(NOT _knobelwix_heading MATCHES "^knobelwix \\(([0-9]+(\\.[0-9]+)+)\\) ")
    message(FATAL_ERROR "debian/changelog does not start with 'knobelwix (<version>) ': "
                        "'${_knobelwix_heading}'")
endif()
set(KNOBELWIX_VERSION ${CMAKE_MATCH_1})

# The entry's trailer line: " -- Name <mail>  Tue, 22 Dec 2026 12:00:00 +0000".
foreach(_knobelwix_line IN LISTS _knobelwix_changelog)
    if(_knobelwix_line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
        set(_knobelwix_day ${CMAKE_MATCH_1})
        set(_knobelwix_year ${CMAKE_MATCH_3})
        set(_knobelwix_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
        list(FIND _knobelwix_months ${CMAKE_MATCH_2} _knobelwix_month)
        math(EXPR _knobelwix_month "${_knobelwix_month} + 1")
        foreach(_knobelwix_part _knobelwix_month _knobelwix_day)
            if(${_knobelwix_part} LESS 10)
                set(${_knobelwix_part} 0${${_knobelwix_part}})
            endif()
        endforeach()
        set(KNOBELWIX_RELEASE_DATE ${_knobelwix_year}-${_knobelwix_month}-${_knobelwix_day})
        break()
    endif()
endforeach()
if(NOT KNOBELWIX_RELEASE_DATE)
    message(FATAL_ERROR "debian/changelog's newest entry has no trailer line with its date")
endif()
