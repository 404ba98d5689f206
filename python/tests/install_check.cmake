# Installs the python component under PREFIX and imports the package from
# there alone (the build tree is not on the path): it must render a clip.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --component python
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
if(IS_ABSOLUTE "${SITE}")
  message(FATAL_ERROR "the package's install directory ${SITE} ignores the prefix")
endif()
set(ENV{PYTHONPATH} ${PREFIX}/${SITE})
execute_process(COMMAND ${PYTHON} -c [=[
import sys, quorvantelix
assert quorvantelix.__file__.startswith(sys.argv[1]), quorvantelix.__file__
r = quorvantelix.render(sys.argv[2])
assert r.samples.size > 0 and r.events_rendered > 0
]=] ${PREFIX}/${SITE} ${CLIP} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed package does not render: ${err}")
endif()
