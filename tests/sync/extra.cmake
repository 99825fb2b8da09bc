# The desktop companion's code for the in-process tests, and a stand-in for the handheld program
# ("--data DIR -winsocksync") that runs the sync alone.
target_link_libraries(test_sync PRIVATE cb_desktop)
add_executable(sync_handheld ${CMAKE_CURRENT_SOURCE_DIR}/sync/sync_handheld.cpp)
target_link_libraries(sync_handheld PRIVATE caddiebrain_core)
if(TARGET caddiebrain_ui)
  target_link_libraries(sync_handheld PRIVATE caddiebrain_ui)
endif()
add_dependencies(test_sync sync_handheld caddiebrain-desktop)
