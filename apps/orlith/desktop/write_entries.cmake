# Run by `cmake --install`: writes the desktop entry and the bus service for
# the prefix being installed to (`--prefix` may differ from the configured
# one), into the build tree, whence the install copies them like any file and
# lists them in the manifest. Both name the program by its installed path, so
# a prefix whose bin folder is off PATH works.
if(IS_ABSOLUTE "${ORLITH_BINDIR}")
  set(program "${ORLITH_BINDIR}/orlith")
else()
  set(program "${CMAKE_INSTALL_PREFIX}/${ORLITH_BINDIR}/orlith")
endif()
# Both files split Exec as a shell does; these characters would need escapes
# of their own in each file's syntax.
if(program MATCHES "[\"`$\\\n]")
  message(FATAL_ERROR "The desktop entry cannot name ${program}: install to a prefix without \", `, $, \\ or a line end")
endif()
set(ORLITH_PROGRAM "${program}")
set(ORLITH_PROGRAM_ARG "${program}")
if(program MATCHES "[ \t'<>~|&;*?#()]")
  set(ORLITH_PROGRAM_ARG "\"${program}\"")
endif()
configure_file(${ORLITH_DESKTOP_DIR}/entry.desktop.in ${ORLITH_ENTRIES_OUT}/${ORLITH_APPLICATION_ID}.desktop @ONLY)
configure_file(${ORLITH_DESKTOP_DIR}/bus.service.in ${ORLITH_ENTRIES_OUT}/${ORLITH_APPLICATION_ID}.service @ONLY)
