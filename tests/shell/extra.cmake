# The round set-up test reads its round back through the command-line tool; the start-up test
# has it store a course under a running copy.
if(TARGET caddiebrain-cli)
  add_dependencies(test_shell caddiebrain-cli)
endif()
# Preloaded into the program by the X window test: tells of writes to the environment beside the
# program's own threads.
add_library(env_write_probe MODULE ${CMAKE_CURRENT_LIST_DIR}/env_write_probe.cpp)
target_link_libraries(env_write_probe PRIVATE ${CMAKE_DL_LIBS} Threads::Threads)
add_dependencies(test_shell env_write_probe)
target_compile_definitions(test_shell PRIVATE ENV_WRITE_PROBE="$<TARGET_FILE:env_write_probe>")
# It runs inside a program that may carry the sanitizers' runtime, which comes first.
target_compile_options(env_write_probe PRIVATE -fno-sanitize=all)
target_link_options(env_write_probe PRIVATE -fno-sanitize=all)
