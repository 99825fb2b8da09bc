# Run by `cmake --install` (cmake/install.cmake hands over the CB_ variables): writes the course
# server's systemd unit and environment file for the prefix installed to and installs them.
# /etc and /var for the prefix /usr, PREFIX/etc and PREFIX/var otherwise, as GNUInstallDirs
# has them.

function(cb_full_dir out dir system)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  elseif(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(${out} "/${system}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

if(IS_ABSOLUTE "${CB_BINDIR}")
  set(CMAKE_INSTALL_FULL_BINDIR "${CB_BINDIR}")
else()
  set(CMAKE_INSTALL_FULL_BINDIR "${CMAKE_INSTALL_PREFIX}/${CB_BINDIR}")
endif()
cb_full_dir(etc "${CB_SYSCONFDIR}" etc)
cb_full_dir(var "${CB_LOCALSTATEDIR}" var)
set(CB_COURSES_DIR "${var}/lib/caddiebrain-courses")
set(CB_SERVER_ENV_FILE "${etc}/default/caddiebrain-courseserver")
set(unit_dir "${CB_SYSTEMD_UNIT_DIR}")
if(NOT unit_dir)
  set(unit_dir "${CMAKE_INSTALL_PREFIX}/lib/systemd/system")
endif()

# A folder of this run's own: several installs from one build folder at once (the tests run
# them side by side) would otherwise write the same staged files under each other.
string(RANDOM LENGTH 12 stage_run)
set(CB_STAGE_DIR "${CB_STAGE_DIR}/${stage_run}")
configure_file("${CB_DATA_DIR}/caddiebrain-courseserver.service.in"
               "${CB_STAGE_DIR}/caddiebrain-courseserver.service" @ONLY)
configure_file("${CB_DATA_DIR}/caddiebrain-courseserver.default.in"
               "${CB_STAGE_DIR}/caddiebrain-courseserver" @ONLY)
file(INSTALL DESTINATION "${unit_dir}" TYPE FILE
     FILES "${CB_STAGE_DIR}/caddiebrain-courseserver.service")
file(INSTALL DESTINATION "${etc}/default" TYPE FILE
     PERMISSIONS OWNER_READ OWNER_WRITE FILES "${CB_STAGE_DIR}/caddiebrain-courseserver")
file(REMOVE_RECURSE "${CB_STAGE_DIR}")
