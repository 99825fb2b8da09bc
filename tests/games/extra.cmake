# The end-to-end test runs the results command.
if(TARGET caddiebrain-cli)
  add_dependencies(test_games caddiebrain-cli)
endif()
