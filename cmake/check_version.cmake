# Runs PROGRAM --version: it must end well and print exactly "<its name> VERSION".
#   cmake -DPROGRAM=path -DVERSION=text -P check_version.cmake
execute_process(COMMAND ${PROGRAM} --version RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
get_filename_component(name ${PROGRAM} NAME)
if(NOT status EQUAL 0 OR NOT out STREQUAL "${name} ${VERSION}\n")
  message(FATAL_ERROR "${name} --version ended with ${status} and printed '${out}' ${err}"
                      "(expected '${name} ${VERSION}')")
endif()
