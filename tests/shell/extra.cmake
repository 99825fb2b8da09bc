# The screen tests show the screens over the gallery's sample store.
target_sources(test_shell PRIVATE ${PROJECT_SOURCE_DIR}/tools/gallery/sample_store.cpp)
target_include_directories(test_shell PRIVATE ${PROJECT_SOURCE_DIR}/tools/gallery)
# The round set-up test reads its round back through the command-line tool.
if(TARGET caddiebrain-cli)
  add_dependencies(test_shell caddiebrain-cli)
endif()
