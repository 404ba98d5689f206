# Installs the build into a fresh prefix, builds the service example from
# that tree alone and runs it on the built-in device's files.
#   cmake -DBUILD=... -DSOURCE=... -DWORK=... -DCLI=... -P installed_example.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN}: ${rc}\n${out}\n${err}")
  endif()
endfunction()
run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix --component Unspecified)
run(${CMAKE_COMMAND} -S ${SOURCE}/examples/android/service -B ${WORK}/example -G Ninja
    -DCMAKE_PREFIX_PATH=${WORK}/prefix -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${WORK}/example)
run(${CLI} profile build ${SOURCE}/examples/default_profile.json -o ${WORK}/profile.bin)
run(${CLI} motor build ${SOURCE}/examples/default_motor.json -o ${WORK}/motor.bin)
run(${CLI} android record -o ${WORK}/device.vibrator)
run(${WORK}/example/play_service ${WORK}/profile.bin ${WORK}/motor.bin ${WORK}/device.vibrator)
