# What `cmake --install` puts where (GNUInstallDirs; DESTDIR and CMAKE_INSTALL_PREFIX honoured):
# the programs, the help file the program looks for relative to itself, the desktop entry, the
# icon (SVG and PNG sizes made from it here), the MIME type of course files, the AppStream
# metainfo, the manual pages and the course server's systemd unit.

set(CB_DATA_DIR ${PROJECT_SOURCE_DIR}/data)
set(CB_INSTALLED_PROGRAMS caddiebrain caddiebrain-cli caddiebrain-desktop
    caddiebrain-courseserver)
foreach(program IN LISTS CB_INSTALLED_PROGRAMS)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    if(EXISTS ${CB_DATA_DIR}/man/${program}.1)
      install(FILES ${CB_DATA_DIR}/man/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
  endif()
endforeach()

# The program's location module, where it looks for it (CB_LOCATION_FROM_BIN).
if(TARGET caddiebrain_location)
  install(TARGETS caddiebrain_location LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/caddiebrain)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/help/cbrain.htm
        DESTINATION ${CMAKE_INSTALL_DATADIR}/caddiebrain)
install(FILES ${CB_DATA_DIR}/caddiebrain.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CB_DATA_DIR}/caddiebrain-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME caddiebrain.xml)
install(FILES ${CB_DATA_DIR}/org.caddiebrain.Caddiebrain.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CB_DATA_DIR}/caddiebrain.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The PNG sizes of the icon theme, drawn from the SVG at build time.
find_program(CB_RSVG_CONVERT rsvg-convert)
if(CB_RSVG_CONVERT)
  set(pngs "")
  foreach(size 16 24 32 48 64 128 256)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/caddiebrain.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${CB_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${CB_DATA_DIR}/caddiebrain.svg
      DEPENDS ${CB_DATA_DIR}/caddiebrain.svg
      COMMENT "Drawing the ${size}x${size} icon")
    list(APPEND pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(caddiebrain_icons ALL DEPENDS ${pngs})
else()
  message(WARNING "rsvg-convert (librsvg2-bin) not found: only the scalable icon is installed")
endif()

# The course server as a system service: its systemd unit and the environment file it reads
# (the course key may go there, so it is root's alone). Written at install time, so that the
# paths in them follow the prefix installed to (`cmake --install --prefix` too):
# cmake/install_service.cmake. The unit goes to PREFIX/lib/systemd/system, which systemd reads
# for /usr and /usr/local alike, unless CB_SYSTEMD_UNIT_DIR says otherwise (Debian 12's packages
# use /lib/systemd/system).
set(CB_SYSTEMD_UNIT_DIR "" CACHE PATH "Where the course server's systemd unit is installed")
if(TARGET caddiebrain-courseserver)
  install(CODE "
    set(CB_DATA_DIR \"${CB_DATA_DIR}\")
    set(CB_STAGE_DIR \"${CMAKE_BINARY_DIR}/systemd\")
    set(CB_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    set(CB_SYSCONFDIR \"${CMAKE_INSTALL_SYSCONFDIR}\")
    set(CB_LOCALSTATEDIR \"${CMAKE_INSTALL_LOCALSTATEDIR}\")
    set(CB_SYSTEMD_UNIT_DIR \"${CB_SYSTEMD_UNIT_DIR}\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/install_service.cmake\")")
endif()
