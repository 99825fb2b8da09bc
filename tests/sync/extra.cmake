# The desktop companion's code for the in-process tests; the end-to-end tests run the desktop
# against the real program.
target_link_libraries(test_sync PRIVATE cb_desktop)
add_dependencies(test_sync caddiebrain caddiebrain-desktop)
