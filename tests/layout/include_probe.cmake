# Compiles a file that includes HEADER with the include directories of a library of src/ and
# checks the outcome: EXPECT=seen, it compiles; EXPECT=hidden, the compiler stops because the
# header is not there to find (it stands on a floor above the library's). The header must exist
# in src/, so a renamed one cannot pass unseen.
#
#   cmake -DCOMPILER=c++ -DDIRS=a;b -DHEADER=kit/dialogs.h -DEXPECT=hidden -DSRC=src
#         -DPROBE=probe.cpp -P include_probe.cmake
foreach(var COMPILER DIRS HEADER EXPECT SRC PROBE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "include_probe.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT EXISTS ${SRC}/${HEADER})
  message(FATAL_ERROR "${HEADER} is not in ${SRC}: the probe names a header that is gone")
endif()

file(WRITE ${PROBE} "#include \"${HEADER}\"\n")
set(flags -std=c++20 -fsyntax-only)
foreach(dir IN LISTS DIRS)
  list(APPEND flags -I${dir})
endforeach()
execute_process(COMMAND ${COMPILER} ${flags} ${PROBE} RESULT_VARIABLE status
                OUTPUT_VARIABLE out ERROR_VARIABLE out)

if(EXPECT STREQUAL "seen")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${HEADER} should compile with these include directories:\n${out}")
  endif()
elseif(EXPECT STREQUAL "hidden")
  # GCC: "HEADER: No such file or directory"; Clang: "'HEADER' file not found".
  string(REPLACE "." "\\." pattern "${HEADER}")
  if(status EQUAL 0)
    message(FATAL_ERROR "${HEADER} stands above this library's floor yet compiled")
  elseif(NOT out MATCHES "${pattern}'? ?:? *(No such file or directory|file not found)")
    message(FATAL_ERROR "${HEADER} failed to compile, but not for want of the file:\n${out}")
  endif()
  message(STATUS "${out}")
else()
  message(FATAL_ERROR "EXPECT is seen or hidden, not ${EXPECT}")
endif()
