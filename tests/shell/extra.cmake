# The round set-up test reads its round back through the command-line tool; the start-up test
# has it store a course under a running copy.
if(TARGET caddiebrain-cli)
  add_dependencies(test_shell caddiebrain-cli)
endif()
