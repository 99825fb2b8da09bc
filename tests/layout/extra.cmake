# The build keeps the floors too: each library of src/ is compiled against the include root of
# its floor, so a header above it is not found. Each case compiles one include with a library's
# own include directories; the header it may see shows the directories work.
set(floor_probes
    # library      seen                       hidden
    "cb_platform   platform/database.h        platform/window.h"
    "cb_platform   platform/locale.h          platform/qt/popups.h"
    "cb_store      platform/database.h        text/strings.h"
    "cb_games      players/handicap.h         platform/window.h"
    "cb_rounds     games/game_types.h         kit/dialogs.h"
    "cb_kit_ui     platform/window.h          rounds/screens/round_screens.h"
    "cb_rounds_ui  kit/registry.h             shell/screens/main_window.h")
foreach(probe IN LISTS floor_probes)
  string(REGEX REPLACE " +" ";" probe "${probe}")
  list(GET probe 0 library)
  if(NOT TARGET ${library})
    continue()
  endif()
  foreach(expect seen hidden)
    if(expect STREQUAL "seen")
      list(GET probe 1 header)
    else()
      list(GET probe 2 header)
    endif()
    string(REGEX REPLACE "[/.]" "_" file "${header}")
    set(name ${library}.${expect}.${file})
    add_test(NAME floors.build.${name}
             COMMAND ${CMAKE_COMMAND} -DCOMPILER=${CMAKE_CXX_COMPILER}
                     "-DDIRS=$<TARGET_PROPERTY:${library},INCLUDE_DIRECTORIES>"
                     -DHEADER=${header} -DEXPECT=${expect} -DSRC=${PROJECT_SOURCE_DIR}/src
                     -DPROBE=${CMAKE_CURRENT_BINARY_DIR}/floor_probes/${name}.cpp
                     -P ${CMAKE_CURRENT_SOURCE_DIR}/layout/include_probe.cmake)
  endforeach()
endforeach()
