# A clip converted to a file and read back from it: the file is read as the
# format its name says, and renders whole.
#   QVX_CLI   the tool
#   CLIP      the clip converted
#   OUTPUT    the file written (its name chooses the format)
#   FORMAT    the format `render` must say it read (a regular expression)
#   WORKDIR   the working directory, cleaned first
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
execute_process(COMMAND ${QVX_CLI} convert ${CLIP} -o ${OUTPUT} WORKING_DIRECTORY ${WORKDIR}
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORKDIR}/${OUTPUT})
  message(FATAL_ERROR "convert to ${OUTPUT}: exit status ${rc}\n${err}")
endif()
execute_process(COMMAND ${QVX_CLI} render ${OUTPUT} WORKING_DIRECTORY ${WORKDIR}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "render ${OUTPUT}: exit status ${rc}\n${err}")
endif()
string(REGEX MATCH "clip: [^\n]*\\((${FORMAT})\\)" as_format "${out}")
string(REGEX MATCH "events rendered: ([0-9]+) of ([0-9]+)" rendered "${out}")
if(NOT as_format OR NOT rendered OR NOT CMAKE_MATCH_1 EQUAL CMAKE_MATCH_2)
  message(FATAL_ERROR "${OUTPUT} not read back whole as ${FORMAT}:\n${out}")
endif()
