# The demo and report tests run the command-line tool as a golfer would.
if(TARGET caddiebrain-cli)
  add_dependencies(test_demo caddiebrain-cli)
endif()
