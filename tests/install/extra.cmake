# The install test installs this build tree into a temporary DESTDIR.
target_compile_definitions(test_install PRIVATE CB_BUILD_DIR="${CMAKE_BINARY_DIR}"
                                                CB_CMAKE="${CMAKE_COMMAND}"
                                                CB_LOCATION_FROM_BIN="${CB_LOCATION_FROM_BIN}")
foreach(program caddiebrain caddiebrain-cli caddiebrain-desktop caddiebrain-courseserver)
  if(TARGET ${program})
    add_dependencies(test_install ${program})
  endif()
endforeach()
if(TARGET caddiebrain_icons)
  add_dependencies(test_install caddiebrain_icons)
endif()
