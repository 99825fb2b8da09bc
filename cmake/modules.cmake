# Each folder under src/ is one module: an object library of its logic files (no window layer)
# and, when it has screens, a second one of its screen files. cb_finish_libraries() packs them
# into caddiebrain_core and caddiebrain_ui, the two archives that programs and tests link.
#
#   cb_module(NAME [DIRS dir...] [UI_DIRS dir...] [LIBS lib...] [UI_LIBS lib...])
#
# DIRS default to the folder itself, UI_DIRS to its screens/ subfolder. Every *.cpp found there
# is built; adding a file needs no change to any CMakeLists.txt.

# The version as the program shows it: major, then minor and patch in two digits each
# (9.20.0 is "9.20.00").
function(cb_version_text out)
  set(minor ${PROJECT_VERSION_MINOR})
  set(patch ${PROJECT_VERSION_PATCH})
  if(minor LESS 10)
    set(minor 0${minor})
  endif()
  if(patch LESS 10)
    set(patch 0${patch})
  endif()
  set(${out} "${PROJECT_VERSION_MAJOR}.${minor}.${patch}" PARENT_SCOPE)
endfunction()

set_property(GLOBAL PROPERTY CB_CORE_MODULES "")
set_property(GLOBAL PROPERTY CB_UI_MODULES "")

function(cb_module name)
  cmake_parse_arguments(M "" "" "DIRS;UI_DIRS;LIBS;UI_LIBS" ${ARGN})
  if(NOT M_DIRS)
    set(M_DIRS .)
  endif()
  if(NOT M_UI_DIRS)
    set(M_UI_DIRS screens)
  endif()

  set(sources "")
  foreach(d IN LISTS M_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(cb_${name} OBJECT ${sources})
    target_include_directories(cb_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${CB_GENERATED_DIR})
    target_link_libraries(cb_${name} PUBLIC PkgConfig::SQLITE3 Threads::Threads ${M_LIBS})
    target_compile_definitions(cb_${name} PUBLIC CB_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    set_property(GLOBAL APPEND PROPERTY CB_CORE_MODULES cb_${name})
  endif()

  set(ui_sources "")
  foreach(d IN LISTS M_UI_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND ui_sources ${found})
  endforeach()
  if(ui_sources)
    if(NOT Qt6_FOUND)
      message(FATAL_ERROR "Qt 6 Widgets (qt6-base-dev) is needed for the screens of ${name}")
    endif()
    add_library(cb_${name}_ui OBJECT ${ui_sources})
    target_include_directories(cb_${name}_ui PUBLIC ${PROJECT_SOURCE_DIR}/src ${CB_GENERATED_DIR})
    target_compile_definitions(cb_${name}_ui PUBLIC CB_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    target_link_libraries(cb_${name}_ui PUBLIC Qt6::Widgets PkgConfig::SQLITE3 Threads::Threads
                                               ${M_UI_LIBS})
    set_property(GLOBAL APPEND PROPERTY CB_UI_MODULES cb_${name}_ui)
  endif()
endfunction()

function(cb_finish_libraries)
  get_property(core GLOBAL PROPERTY CB_CORE_MODULES)
  add_library(caddiebrain_core STATIC)
  target_link_libraries(caddiebrain_core PUBLIC ${core})
  target_include_directories(caddiebrain_core PUBLIC ${PROJECT_SOURCE_DIR}/src ${CB_GENERATED_DIR})

  get_property(ui GLOBAL PROPERTY CB_UI_MODULES)
  if(ui)
    add_library(caddiebrain_ui STATIC)
    target_link_libraries(caddiebrain_ui PUBLIC ${ui} caddiebrain_core)
  endif()
endfunction()
