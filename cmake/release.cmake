# The release's one record is RELEASE: its version and date are pipster's everywhere. Where the
# tree holds debian/ (not in the upstream tarball), its changelog's newest entry must be of the
# same version and day; the Debian packages take its revision (-1) on top.
set(release_file ${CMAKE_CURRENT_SOURCE_DIR}/RELEASE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${release_file})
file(STRINGS ${release_file} version_line REGEX "^Version: ")
file(STRINGS ${release_file} date_line REGEX "^Date: ")
if(NOT version_line MATCHES "^Version: ([0-9]+\\.[0-9]+\\.[0-9]+)$")
  message(FATAL_ERROR "${release_file} has no line 'Version: X.Y.Z': '${version_line}'")
endif()
set(PIPSTER_VERSION ${CMAKE_MATCH_1})
if(NOT date_line MATCHES "^Date: (([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9]))$")
  message(FATAL_ERROR "${release_file} has no line 'Date: YYYY-MM-DD': '${date_line}'")
endif()
# As AppStream and the manual page write it.
set(PIPSTER_RELEASE_DATE ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_2})
math(EXPR month_index "${CMAKE_MATCH_3} - 1")
set(day ${CMAKE_MATCH_4})
set(months January February March April May June July August September October November December)
if(month_index LESS 0 OR month_index GREATER 11 OR day LESS 1 OR day GREATER 31)
  message(FATAL_ERROR "${release_file}'s date is no day: '${PIPSTER_RELEASE_DATE}'")
endif()
list(GET months ${month_index} month_name)
set(PIPSTER_RELEASE_MONTH "${month_name} ${year}")

set(changelog ${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog)
if(EXISTS ${changelog})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
  file(STRINGS ${changelog} heading LIMIT_COUNT 1)
  file(STRINGS ${changelog} signature REGEX "^ -- " LIMIT_COUNT 1)
  list(TRANSFORM months REPLACE "^(...).*" "\\1" OUTPUT_VARIABLE abbreviations)
  list(GET abbreviations ${month_index} abbreviation)
  math(EXPR plain_day "${day}")  # the changelog writes 6, not 06
  if(heading MATCHES "^pipster \\(${PIPSTER_VERSION}(-[^) ]+)\\) ")
    set(PIPSTER_DEB_VERSION ${PIPSTER_VERSION}${CMAKE_MATCH_1})  # the Debian packages' own
  endif()
  if(NOT PIPSTER_DEB_VERSION OR NOT signature MATCHES ">  [A-Z][a-z][a-z], 0?${plain_day} ${abbreviation} ${year} ")
    message(FATAL_ERROR "debian/changelog's newest entry is not of RELEASE's version "
            "${PIPSTER_VERSION} and day ${PIPSTER_RELEASE_DATE} (scripts/new-version writes both): "
            "'${heading}', '${signature}'")
  endif()
endif()
