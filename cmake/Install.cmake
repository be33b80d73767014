# What `cmake --install` puts where, under any prefix and DESTDIR: the program, the instructions, the
# manual page, the desktop entry (started from the install's own bindir), the AppStream metainfo,
# the board files' MIME type, the icons, the copyright (with the licence), the changelog and the
# sample boards. The Debian package is this same install (cmake/Packaging.cmake); install_manifest.txt
# in the build folder lists every file it wrote.
set(QUENDAR_PKG ${CMAKE_SOURCE_DIR}/packaging)
set(QUENDAR_PKG_OUT ${CMAKE_BINARY_DIR}/packaging)
set(QUENDAR_ID org.quendar.quendar)

install(TARGETS quendar RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (--strip, and the package) drops the compilers' .comment notes too.
if(CMAKE_OBJCOPY)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      set(program \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:quendar>\")
      if(IS_ABSOLUTE \"${CMAKE_INSTALL_BINDIR}\")
        set(program \"\$ENV{DESTDIR}${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:quendar>\")
      endif()
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment \"\${program}\" RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR \"objcopy could not drop .comment from \${program}\")
      endif()
    endif()")
endif()
install(FILES rules.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/quendar)
install(FILES ${QUENDAR_PKG}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/doc/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        FILES_MATCHING PATTERN "*.brd")
install(FILES ${QUENDAR_PKG}/${QUENDAR_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${QUENDAR_PKG}/${QUENDAR_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/mime/packages
        RENAME ${QUENDAR_ID}.xml)
# The icon, one drawing in the hicolor theme: the SVG and the PNGs made from it (packaging/icons).
install(FILES ${QUENDAR_PKG}/icons/quendar.svg RENAME ${QUENDAR_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
foreach(size 48 128 256)
  install(FILES ${QUENDAR_PKG}/icons/quendar-${size}.png RENAME ${QUENDAR_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The desktop entry starts the program where this install puts it: its Exec is written at install
# time, from the prefix the install is given (--prefix, or the configured one).
install(CODE "
  set(bindir \"${CMAKE_INSTALL_BINDIR}\")
  if(NOT IS_ABSOLUTE \"\${bindir}\")
    set(bindir \"\${CMAKE_INSTALL_PREFIX}/\${bindir}\")
  endif()
  set(QUENDAR_PROGRAM \"\${bindir}/$<TARGET_FILE_NAME:quendar>\")
  if(QUENDAR_PROGRAM MATCHES \" \")  # a path with a blank is quoted, as the entry's Exec is read
    set(QUENDAR_PROGRAM \"\\\"\${QUENDAR_PROGRAM}\\\"\")
  endif()
  configure_file(\"${QUENDAR_PKG}/${QUENDAR_ID}.desktop.in\" \"${QUENDAR_PKG_OUT}/${QUENDAR_ID}.desktop\" @ONLY)")
install(FILES ${QUENDAR_PKG_OUT}/${QUENDAR_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)

# The manual page and the changelog go in gzipped, without a name or time stamp in the header (gzip
# -n) so that the same sources give the same package; CMake's own gzip, which stamps the time, is
# the fallback where there is no gzip.
find_program(QUENDAR_GZIP gzip)
foreach(pair "doc/quendar.6|${CMAKE_INSTALL_MANDIR}/man6" "packaging/changelog|${CMAKE_INSTALL_DOCDIR}")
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
    endif()")
  install(FILES ${packed} DESTINATION ${destination})
endforeach()

# Debian's own: lintian told why the instructions stand where they do.
if(QUENDAR_DEBIAN_LAYOUT)
  install(FILES ${QUENDAR_PKG}/lintian-overrides RENAME quendar DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides)
endif()
