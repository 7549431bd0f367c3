# Read by cpack before it packs (CPACK_PROJECT_CONFIG_FILE): the archive's entries carry the
# commit's time, or SOURCE_DATE_EPOCH's, rather than the time they were installed at.
include(${CMAKE_CURRENT_LIST_DIR}/SourceDateEpoch.cmake)
knobelwix_export_source_date_epoch(${CPACK_KNOBELWIX_SOURCE_DIR})
# A ZIP entry's time is a local time, so the time zone of the archive is UTC's, whatever the
# builder's: the same commit gives the same ZIP in Tokyo as in Berlin.
set(ENV{TZ} UTC0)
