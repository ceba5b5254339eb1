# What `cmake --install` puts on the desktop: the program, its entry in the
# application menus with the file types it opens, its icon in the hicolor
# theme and the session bus service that starts it for the desktop.
include(GNUInstallDirs)

install(TARGETS orlith RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(desktop_dir ${CMAKE_CURRENT_LIST_DIR})
set(desktop_out ${CMAKE_CURRENT_BINARY_DIR}/desktop)
configure_file(${desktop_dir}/entry.desktop.in ${desktop_out}/${ORLITH_APPLICATION_ID}.desktop @ONLY)
install(FILES ${desktop_out}/${ORLITH_APPLICATION_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The service names the installed program by its full path, so it is written
# when installing, with the prefix the install was given.
install(CODE "
  set(ORLITH_APPLICATION_ID ${ORLITH_APPLICATION_ID})
  set(ORLITH_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  set(service \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/dbus-1/services/${ORLITH_APPLICATION_ID}.service\")
  message(STATUS \"Installing: \${service}\")
  configure_file(${desktop_dir}/bus.service.in \"\${service}\" @ONLY)
")

# The window icon scaled to the theme's sizes when the program is built.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
add_executable(orlith_icon_sizes ${desktop_dir}/icon_sizes.cpp)
target_compile_options(orlith_icon_sizes PRIVATE ${ORLITH_WARNINGS})
target_link_libraries(orlith_icon_sizes PRIVATE PkgConfig::STB)
set(icon_sizes 48 128 256)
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
