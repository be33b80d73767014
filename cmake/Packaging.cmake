# The Debian package and the release tarball.
#
# The package: `cpack -G DEB` in a build folder configured with -DQUENDAR_DEBIAN_LAYOUT=ON (prefix
# /usr, the program in /usr/games, its instructions in /usr/share/games/quendar), holding exactly what
# that build's `cmake --install` puts under /usr (cmake/Install.cmake), stripped. Its time stamps come
# from SOURCE_DATE_EPOCH, which cmake/PackagingConfig.cmake.in takes from the commit's date when it
# is unset (outside git, from the newest release's date in NEWS), so that two builds of one commit
# give the same package.
#
# The tarball: the `dist` target archives the tracked files of the commit checked out (git archive),
# as quendar-VERSION.tar.gz in the build folder; `package_source` makes the same kind of tarball from
# the source folder without git, leaving out build folders and what the tests leave behind.
set(CPACK_PACKAGE_NAME quendar)
set(CPACK_PACKAGE_VENDOR "the DELUXE QUENDAR team")
set(CPACK_PACKAGE_CONTACT "the DELUXE QUENDAR team <quendar@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lights puzzle for a colour text terminal")
set(CPACK_PACKAGE_DESCRIPTION "DELUXE QUENDAR is a single-player lights puzzle on a 6 by 6 board.
A press advances a light and its four neighbours one step round OFF and up
to three ON colours; the board is solved when every light is off. It has a
normal game with a move budget, lives and top-ten tables, a practice game
with hints, two board designers and saved boards with their own records.
It plays in a terminal of 80 columns, best in colour: in 25 rows, or in fewer
by leaving out rows that are blank on the screen.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_SET_DESTDIR ON)  # the install runs with its own prefix, under a staging DESTDIR
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_NAME quendar)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sound library is loaded when it is there; the game plays silently without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME quendar-${PROJECT_VERSION})
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/\\\\.git$" "/build[^/]*/" "/play/" "/node_modules/"
                              "/web-test-output/" "\\\\.swp$" "/_CPack_Packages/")

set(QUENDAR_DEBIAN_LAYOUT_FOR_CPACK ${QUENDAR_DEBIAN_LAYOUT})
set(QUENDAR_SOURCE_FOR_CPACK ${CMAKE_SOURCE_DIR})
configure_file(${CMAKE_SOURCE_DIR}/cmake/PackagingConfig.cmake.in ${CMAKE_BINARY_DIR}/PackagingConfig.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/PackagingConfig.cmake)
include(CPack)

find_package(Git QUIET)
if(GIT_FOUND)
  add_custom_target(dist
    COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_SOURCE_DIR} archive --format=tar --prefix=quendar-${PROJECT_VERSION}/ HEAD
            | gzip -9 -n > ${CMAKE_BINARY_DIR}/quendar-${PROJECT_VERSION}.tar.gz
    COMMENT "quendar-${PROJECT_VERSION}.tar.gz: the tracked files of the commit checked out"
    VERBATIM)
endif()
