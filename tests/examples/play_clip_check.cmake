# Runs examples/c/play_clip (as C and as C++) on the example profile and
# motor, built to their binary blocks with the tool, and holds its WAV's
# samples to the tool's render of the same clip; then a refused call.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(rc ${rc} PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

run(${TOOL} profile build ${EXAMPLES}/default_profile.json -o ${OUT}/profile.bin)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "profile build: ${err}")
endif()
run(${TOOL} motor build ${EXAMPLES}/default_motor.json -o ${OUT}/motor.bin)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "motor build: ${err}")
endif()
run(${TOOL} render ${CLIP} -p ${OUT}/profile.bin -m ${OUT}/motor.bin -o ${OUT}/tool.wav)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the tool's render: ${err}")
endif()

# The samples are the files' last bytes: the headers differ (the tool's has
# more chunks), the data chunk must not.
file(SIZE ${OUT}/tool.wav tool_size)
foreach(program ${PLAY_C} ${PLAY_CXX})
  run(${program} ${OUT}/profile.bin ${OUT}/motor.bin ${OUT}/host.wav)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^9589 samples at 24000 Hz, peak 0\\.[0-9]+ of Umax")
    message(FATAL_ERROR "${program}: rc ${rc}\n${out}${err}")
  endif()
  file(SIZE ${OUT}/host.wav host_size)
  math(EXPR data_bytes "9589 * 4")
  math(EXPR host_offset "${host_size} - ${data_bytes}")
  math(EXPR tool_offset "${tool_size} - ${data_bytes}")
  if(NOT host_offset EQUAL 44)
    message(FATAL_ERROR "${program}: a WAV of ${host_size} bytes for 9589 samples")
  endif()
  file(READ ${OUT}/host.wav host_data OFFSET ${host_offset} HEX)
  file(READ ${OUT}/tool.wav tool_data OFFSET ${tool_offset} HEX)
  if(NOT host_data STREQUAL tool_data)
    message(FATAL_ERROR "${program}: its samples differ from the tool's for the same clip")
  endif()

  file(REMOVE ${OUT}/refused.wav)
  run(${program} ${OUT}/profile.bin ${OUT}/motor.bin ${OUT}/refused.wav 50000)
  if(NOT rc EQUAL 1 OR NOT err STREQUAL "refused: The totalTime exceeds the valid range\n"
     OR EXISTS ${OUT}/refused.wav)
    message(FATAL_ERROR "${program} on a refused call: rc ${rc}\n${out}${err}")
  endif()
endforeach()
