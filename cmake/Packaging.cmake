# The Debian package, made by `cpack -G DEB` in the build folder: the game laid out as Debian's games
# are (/usr/games, /usr/share/games/quendar, man6), with its copyright, changelog, desktop entry,
# AppStream metainfo and the MIME type of its board files. These files are a component of their own, left out of a plain `cmake --install`,
# which keeps the layout the top-level install rules give.
set(QUENDAR_PKG ${CMAKE_SOURCE_DIR}/packaging)
set(QUENDAR_PKG_OUT ${CMAKE_BINARY_DIR}/packaging)
set(QUENDAR_PKG_DOC share/doc/quendar)

install(TARGETS quendar RUNTIME DESTINATION games COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES rules.txt DESTINATION share/games/quendar COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${QUENDAR_PKG}/copyright DESTINATION ${QUENDAR_PKG_DOC} COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${QUENDAR_PKG}/org.quendar.quendar.desktop DESTINATION share/applications
        COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${QUENDAR_PKG}/org.quendar.quendar.metainfo.xml DESTINATION share/metainfo
        COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${QUENDAR_PKG}/org.quendar.quendar.mime.xml DESTINATION share/mime/packages
        RENAME org.quendar.quendar.xml COMPONENT deb EXCLUDE_FROM_ALL)
# The icon, one drawing in the hicolor theme: the SVG and the PNGs made from it (packaging/icons).
install(FILES ${QUENDAR_PKG}/icons/quendar.svg RENAME org.quendar.quendar.svg
        DESTINATION share/icons/hicolor/scalable/apps COMPONENT deb EXCLUDE_FROM_ALL)
foreach(size 48 128 256)
  install(FILES ${QUENDAR_PKG}/icons/quendar-${size}.png RENAME org.quendar.quendar.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps COMPONENT deb EXCLUDE_FROM_ALL)
endforeach()

# The manual page and the changelog go in gzipped, without a name or time stamp in the header (gzip
# -n) so that the same sources give the same package; CMake's own gzip, which stamps the time, is
# the fallback where there is no gzip.
find_program(QUENDAR_GZIP gzip)
foreach(pair "doc/quendar.6|share/man/man6" "packaging/changelog|${QUENDAR_PKG_DOC}")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 destination)
  get_filename_component(name ${source} NAME)
  set(packed ${QUENDAR_PKG_OUT}/${name}.gz)
  install(CODE "
    file(MAKE_DIRECTORY \"${QUENDAR_PKG_OUT}\")
    if(EXISTS \"${QUENDAR_GZIP}\")
      execute_process(COMMAND \"${QUENDAR_GZIP}\" -9 -n -c \"${CMAKE_SOURCE_DIR}/${source}\"
                      OUTPUT_FILE \"${packed}\" RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR \"gzip failed on ${source}\")
      endif()
    else()
      file(COPY_FILE \"${CMAKE_SOURCE_DIR}/${source}\" \"${QUENDAR_PKG_OUT}/${name}\")
      file(ARCHIVE_CREATE OUTPUT \"${packed}\" PATHS \"${QUENDAR_PKG_OUT}/${name}\" FORMAT raw
           COMPRESSION GZip COMPRESSION_LEVEL 9)
    endif()" COMPONENT deb EXCLUDE_FROM_ALL)
  install(FILES ${packed} DESTINATION ${destination} COMPONENT deb EXCLUDE_FROM_ALL)
endforeach()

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
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Only the package's own component, in one package named after the game alone.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL deb)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_PACKAGE_NAME quendar)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sound library is loaded when it is there; the game plays silently without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
