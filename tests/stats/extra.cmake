# The command-line tests run the scorecard and stats commands.
if(TARGET caddiebrain-cli)
  add_dependencies(test_stats caddiebrain-cli)
endif()
