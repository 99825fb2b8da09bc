# The command-line tests run the course commands.
if(TARGET caddiebrain-cli)
  add_dependencies(test_courses caddiebrain-cli)
endif()
