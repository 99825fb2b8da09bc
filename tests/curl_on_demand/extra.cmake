# Linked as the program is: libcurl's calls land in the program's loader of it, and with
# --as-needed the library is not among the test's DT_NEEDED, so the test sees when it is opened.
target_sources(test_curl_on_demand PRIVATE ${PROJECT_SOURCE_DIR}/src/shell/on_demand/curl_on_demand.cpp)
target_link_libraries(test_curl_on_demand PRIVATE ${CMAKE_DL_LIBS})
target_link_options(test_curl_on_demand PRIVATE LINKER:--as-needed)
# Its course server is Debian's compiled cpp-httplib (which does not use libcurl), brought by the
# course server's library.
if(TARGET caddiebrain_courseserver_lib)
  target_link_libraries(test_curl_on_demand PRIVATE caddiebrain_courseserver_lib)
endif()
