# A command that reads no sound and writes no PNG must not load aubio (and
# the codec stack it brings) or cairo at start: those parts are modules loaded
# on use. Checks the libraries each binary in BINARIES (@@-separated) needs.
string(REPLACE "@@" ";" binaries "${BINARIES}")
foreach(binary IN LISTS binaries)
  execute_process(COMMAND ${OBJDUMP} -p ${binary} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "objdump -p ${binary}: ${err}")
  endif()
  string(REGEX MATCHALL "NEEDED +[^\n]+" needed "${out}")
  foreach(heavy aubio cairo avcodec avformat)
    if(needed MATCHES "lib${heavy}")
      message(FATAL_ERROR "${binary} loads lib${heavy} at start: ${needed}")
    endif()
  endforeach()
endforeach()
