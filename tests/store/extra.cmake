# The store tests also run the command-line tool against files that are and are not a store.
if(TARGET caddiebrain-cli)
  add_dependencies(test_store caddiebrain-cli)
endif()
