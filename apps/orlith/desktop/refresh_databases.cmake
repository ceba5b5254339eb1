# Run last by `cmake --install`: the desktop's caches of which program opens
# which file type and of the theme's icons, refreshed so file managers offer
# the program at once. A staged install (DESTDIR) leaves that to its package.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
set(data "${CMAKE_INSTALL_PREFIX}/${ORLITH_DATADIR}")
find_program(update_desktop update-desktop-database)
if(update_desktop)
  execute_process(COMMAND ${update_desktop} -q "${data}/applications")
endif()
find_program(update_icons gtk-update-icon-cache)
if(update_icons)
  # -t: a prefix's hicolor folder rarely holds the theme's index.
  execute_process(COMMAND ${update_icons} -q -t -f "${data}/icons/hicolor")
endif()
