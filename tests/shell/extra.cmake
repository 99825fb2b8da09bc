# The screen tests show the screens over the gallery's sample store.
target_sources(test_shell PRIVATE ${PROJECT_SOURCE_DIR}/tools/gallery/sample_store.cpp)
target_include_directories(test_shell PRIVATE ${PROJECT_SOURCE_DIR}/tools/gallery)
