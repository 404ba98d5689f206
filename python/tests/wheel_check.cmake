# The pip path as docs/python.md gives it: a wheel built by python3 -m build
# --wheel --no-isolation (the extension taken from this build directory, so
# it takes seconds), installed with pip into a virtual environment made with
# --system-site-packages (numpy from the system), where it imports from the
# environment and renders a clip.
file(REMOVE_RECURSE ${WORK})
set(ENV{QVX_CMAKE_BUILD_DIR} ${BUILD_DIR})
execute_process(COMMAND ${PYTHON} -m build --wheel --no-isolation --outdir ${WORK}/dist
  WORKING_DIRECTORY ${SOURCE_DIR}/python RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB wheel ${WORK}/dist/quorvantelix-*.whl)
if(NOT rc EQUAL 0 OR NOT wheel)
  message(FATAL_ERROR "python3 -m build --wheel failed (${rc}):\n${out}\n${err}")
endif()
# Without a pip of its own the environment is made in milliseconds; the
# system's pip, seen through the system site, installs into it all the same.
execute_process(COMMAND ${PYTHON} -m venv --system-site-packages --without-pip ${WORK}/venv
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "venv: ${err}")
endif()
execute_process(COMMAND ${WORK}/venv/bin/python -m pip install --no-index --no-cache-dir -q ${wheel}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pip install ${wheel} failed:\n${out}\n${err}")
endif()
unset(ENV{PYTHONPATH})
execute_process(COMMAND ${WORK}/venv/bin/python -c [=[
import sys, quorvantelix
assert quorvantelix.__file__.startswith(sys.prefix), quorvantelix.__file__
assert quorvantelix.__version__ == sys.argv[2], quorvantelix.__version__
r = quorvantelix.render(sys.argv[1])
assert r.samples.size > 0 and r.events_rendered > 0
]=] ${CLIP} ${VERSION} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the wheel installed with pip does not render: ${err}")
endif()
# Nothing of the build lands in the source tree.
file(GLOB_RECURSE strays ${SOURCE_DIR}/python/*.egg-info ${SOURCE_DIR}/python/build/*)
if(strays)
  message(FATAL_ERROR "the wheel's build wrote into the source tree: ${strays}")
endif()
