# The round set-up test reads its round back through the command-line tool.
if(TARGET caddiebrain-cli)
  add_dependencies(test_shell caddiebrain-cli)
endif()
