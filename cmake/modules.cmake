# Each folder under src/ is one module: an object library of its logic files (no window layer)
# and, when it has screens, a second one of its screen files. Each library is compiled against
# the include root of its floor (cmake/floors.cmake), so it sees the headers of its floor and
# below and nothing above. cb_finish_libraries() packs the libraries of each floor into one
# archive per floor, logic and screens apart, and links each archive with the floor below it;
# caddiebrain_core (every logic library) and caddiebrain_ui (every screen, and the logic) are
# what programs and tests link.
#
#   cb_module(NAME [UI_ONLY] [DIRS dir...] [UI_DIRS dir...] [LIBS lib...] [UI_LIBS lib...])
#
# DIRS default to the folder itself, UI_DIRS to its screens/ subfolder; UI_ONLY makes the folder
# itself screen code (the screen kit). Every *.cpp found there is built; adding a file needs no
# change to any CMakeLists.txt, and a new module needs its line and its row in HACKING.md.

include(${CMAKE_CURRENT_LIST_DIR}/floors.cmake)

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

# The floor every source of a library stands on; the configure fails when they disagree (a file
# with a floor of its own belongs in a folder of its own).
function(cb_library_floor target sources out)
  set(floor "")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH file ${PROJECT_SOURCE_DIR}/src ${source})
    cb_floor_of(${file} here)
    if(floor STREQUAL "")
      set(floor ${here})
      set(first ${file})
    elseif(NOT here EQUAL floor)
      message(FATAL_ERROR "${target}: src/${first} stands on floor ${floor} but src/${file} on "
                          "floor ${here} (HACKING.md's table); a library is built on one floor")
    endif()
  endforeach()
  set(${out} ${floor} PARENT_SCOPE)
endfunction()

# Makes target an object library of sources on its floor, seeing that floor's include root.
function(cb_floor_library target kind sources)
  cb_library_floor(${target} "${sources}" floor)
  cb_floor_root(${floor} root)
  add_library(${target} OBJECT ${sources})
  target_include_directories(${target} PRIVATE ${root} ${CB_GENERATED_DIR})
  target_compile_definitions(${target} PUBLIC CB_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set_target_properties(${target} PROPERTIES CB_FLOOR ${floor} CB_INCLUDE_ROOT ${root})
  set_property(GLOBAL APPEND PROPERTY "CB_${kind}_FLOOR:${floor}" ${target})
endfunction()

function(cb_module name)
  cmake_parse_arguments(M "UI_ONLY" "" "DIRS;UI_DIRS;LIBS;UI_LIBS" ${ARGN})
  if(M_UI_ONLY)
    set(M_DIRS "")
    set(M_UI_DIRS .)
  endif()
  if(NOT M_DIRS AND NOT M_UI_ONLY)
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
    cb_floor_library(cb_${name} LOGIC "${sources}")
    target_link_libraries(cb_${name} PUBLIC PkgConfig::SQLITE3 Threads::Threads ${M_LIBS})
  endif()

  set(ui_sources "")
  foreach(d IN LISTS M_UI_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND ui_sources ${found})
  endforeach()
  if(ui_sources)
    if(NOT Qt6_FOUND)
      message(FATAL_ERROR "Qt 6 Widgets and Positioning (qt6-base-dev, qt6-positioning-dev) are needed for the screens of ${name}")
    endif()
    cb_floor_library(cb_${name}_ui UI "${ui_sources}")
    target_link_libraries(cb_${name}_ui PUBLIC Qt6::Widgets PkgConfig::SQLITE3 Threads::Threads
                                               ${M_UI_LIBS})
  endif()
endfunction()

# The modules: every folder of src/ with a CMakeLists.txt (a new one is found at the next build),
# from the lowest floor up. Each must have a place in the table.
function(cb_add_modules)
  cb_read_floors()
  cb_check_floors()
  file(GLOB lists CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src
       ${PROJECT_SOURCE_DIR}/src/*/CMakeLists.txt)
  set(ordered "")
  foreach(list IN LISTS lists)
    get_filename_component(dir ${list} DIRECTORY)
    cb_floor_of(${dir}/CMakeLists.txt floor)
    if(floor STREQUAL "")
      cb_floor_of(${dir}/screens/CMakeLists.txt floor)  # a part that is only screens (notes)
    endif()
    if(floor STREQUAL "")
      message(FATAL_ERROR "src/${dir} stands on no floor of the table in ${CB_FLOOR_TABLE}: "
                          "give it a row")
    endif()
    math(EXPR key "1000 + ${floor}")  # sorts as text
    list(APPEND ordered "${key}:${dir}")
  endforeach()
  list(SORT ordered)
  foreach(entry IN LISTS ordered)
    string(REGEX REPLACE "^[0-9]+:" "" dir "${entry}")
    add_subdirectory(${PROJECT_SOURCE_DIR}/src/${dir} ${PROJECT_BINARY_DIR}/src/${dir})
  endforeach()
endfunction()

# One archive per floor and kind: cb_floor<N> of the logic libraries on floor N, linking the
# logic of the floor below; cb_floor<N>_ui of the screen libraries (the window layer, the kit,
# the screens), linking the screens below and the logic up to its floor. Logic never links the
# window layer, so the logic programs (the command-line tool, the desktop companion, the course
# server) carry no Qt.
function(cb_finish_libraries)
  get_property(floors GLOBAL PROPERTY CB_FLOORS)
  set(logic_below "")
  set(ui_below "")
  foreach(floor IN LISTS floors)
    get_property(logic GLOBAL PROPERTY "CB_LOGIC_FLOOR:${floor}")
    if(logic)
      add_library(cb_floor${floor} STATIC)
      target_link_libraries(cb_floor${floor} PUBLIC ${logic} ${logic_below})
      set(logic_below cb_floor${floor})
    endif()
    get_property(ui GLOBAL PROPERTY "CB_UI_FLOOR:${floor}")
    if(ui)
      add_library(cb_floor${floor}_ui STATIC)
      target_link_libraries(cb_floor${floor}_ui PUBLIC ${ui} ${ui_below} ${logic_below})
      set(ui_below cb_floor${floor}_ui)
    endif()
  endforeach()

  # Programs, tests and tools see the whole of src/ (they stand above every floor).
  add_library(caddiebrain_core INTERFACE)
  target_link_libraries(caddiebrain_core INTERFACE ${logic_below})
  target_include_directories(caddiebrain_core INTERFACE ${PROJECT_SOURCE_DIR}/src
                                                        ${CB_GENERATED_DIR})
  target_compile_definitions(caddiebrain_core INTERFACE CB_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(ui_below)
    add_library(caddiebrain_ui INTERFACE)
    target_link_libraries(caddiebrain_ui INTERFACE ${ui_below} caddiebrain_core)
  endif()
endfunction()

# The archive that holds a module's library (cb_platform_ui, cb_kit_ui, ...), for a program
# that links less than the whole (it gets that library's floor and everything below it).
function(cb_floor_archive library out)
  get_target_property(floor ${library} CB_FLOOR)
  if(TARGET cb_floor${floor}_ui)
    get_property(ui GLOBAL PROPERTY "CB_UI_FLOOR:${floor}")
    if(library IN_LIST ui)
      set(${out} cb_floor${floor}_ui PARENT_SCOPE)
      return()
    endif()
  endif()
  set(${out} cb_floor${floor} PARENT_SCOPE)
endfunction()

# Every executable target defined in dir and the folders below it, into out.
function(cb_executables dir out)
  set(found "")
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    cb_executables(${sub} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
