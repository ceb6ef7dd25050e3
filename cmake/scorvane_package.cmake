# What `cmake --install` puts beside the programs, and the Debian package CPack makes of it:
# `cpack -G DEB` in the build folder writes scorvane_VERSION_ARCH.deb.
set(SCORVANE_MAINTAINER "Scorvane maintainers <maintainers@scorvane.example>"
    CACHE STRING "The package's maintainer, as Name <address>")

install(FILES ${PROJECT_SOURCE_DIR}/sample/csv/teams.csv ${PROJECT_SOURCE_DIR}/sample/csv/picks.csv
              ${PROJECT_SOURCE_DIR}/sample/csv/people.csv
        DESTINATION ${SCORVANE_SAMPLE_DIR})

# The systemd unit of serve, naming the installed command.
set(SCORVANE_INSTALLED_POOL_COMMAND ${CMAKE_INSTALL_FULL_BINDIR}/scorvane-pool)
configure_file(${PROJECT_SOURCE_DIR}/packaging/scorvane-pool-serve@.service.in
               ${PROJECT_BINARY_DIR}/packaging/scorvane-pool-serve@.service @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/scorvane-pool-serve@.service
        DESTINATION lib/systemd/system)

# Debian wants a copyright file and, for a package of its own making, the changelog (gzip -9n).
string(TIMESTAMP SCORVANE_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog
               @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
                   COMMAND gzip -9nc ${PROJECT_BINARY_DIR}/packaging/changelog >
                           ${PROJECT_BINARY_DIR}/packaging/changelog.gz
                   DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog VERBATIM)
add_custom_target(scorvane_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
# Debian's tree, whatever the build's prefix.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_NAME scorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sports confidence pool operation in a text terminal")
# Lines of at most 80 characters, as Debian's tools show them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "A full-screen, keyboard-driven program with which one operator runs a sports\n"
       "confidence pool: it takes the actual result of each game, keeps every\n"
       "participant's points scored, points lost and best possible total, ranks them,\n"
       "and shows or prints the standings, a spreadsheet of all picks, a what-if for\n"
       "one hypothetical result, the results so far and one participant's picks.\n"
       "\n"
       "The front end scorvane-pool creates a pool from two spreadsheet files, opens\n"
       "it, corrects results, tells who can still win, turns printouts into PDF files\n"
       "and exports the week as a web page.")
set(CPACK_PACKAGE_CONTACT ${SCORVANE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SCORVANE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The PDF pages are set in DejaVu Sans Mono.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
