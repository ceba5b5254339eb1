# What `cmake --install` puts on the desktop: the program, its entry in the
# application menus with the file types it opens, its icon in the hicolor
# theme and the session bus service that starts it for the desktop.
include(GNUInstallDirs)

install(TARGETS orlith RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(desktop_dir ${CMAKE_CURRENT_LIST_DIR})
set(desktop_out ${CMAKE_CURRENT_BINARY_DIR}/desktop)
set(entries_out ${desktop_out}/installed)
install(CODE "
  set(ORLITH_APPLICATION_ID ${ORLITH_APPLICATION_ID})
  set(ORLITH_WINDOW_CLASS ${ORLITH_WINDOW_CLASS})
  set(ORLITH_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(ORLITH_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(ORLITH_DESKTOP_DIR \"${desktop_dir}\")
  set(ORLITH_ENTRIES_OUT \"${entries_out}\")
")
install(SCRIPT ${desktop_dir}/write_entries.cmake)
install(FILES ${entries_out}/${ORLITH_APPLICATION_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${entries_out}/${ORLITH_APPLICATION_ID}.service DESTINATION ${CMAKE_INSTALL_DATADIR}/dbus-1/services)

# The window icon scaled to the theme's sizes when the program is built.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
add_executable(orlith_icon_sizes ${desktop_dir}/icon_sizes.cpp)
target_compile_options(orlith_icon_sizes PRIVATE ${ORLITH_WARNINGS})
target_link_libraries(orlith_icon_sizes PRIVATE PkgConfig::STB)
set(icon_sizes 16 24 32 48 64 128 256)
set(icon_files)
foreach(size IN LISTS icon_sizes)
  list(APPEND icon_files ${desktop_out}/icons/${size}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${desktop_out}/icons
                   COMMAND orlith_icon_sizes ${CMAKE_CURRENT_SOURCE_DIR}/resources/icon.png ${desktop_out}/icons ${icon_sizes}
                   DEPENDS orlith_icon_sizes ${CMAKE_CURRENT_SOURCE_DIR}/resources/icon.png
                   COMMENT "Scaling the icon for the desktop")
add_custom_target(orlith_desktop_icons ALL DEPENDS ${icon_files})
foreach(size IN LISTS icon_sizes)
  install(FILES ${desktop_out}/icons/${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${ORLITH_APPLICATION_ID}.png)
endforeach()

install(SCRIPT ${desktop_dir}/refresh_databases.cmake)
