# The command-line tests run the course commands; the course download tests run the course
# server in-process (and small httplib servers of their own), and the built server program once.
if(TARGET caddiebrain-cli)
  add_dependencies(test_courses caddiebrain-cli)
endif()
if(TARGET caddiebrain_courseserver_lib)
  target_link_libraries(test_courses PRIVATE caddiebrain_courseserver_lib)
  add_dependencies(test_courses caddiebrain-courseserver)
endif()
