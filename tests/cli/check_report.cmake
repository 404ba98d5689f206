# The batch report: a folder of clips on two devices gives summary.json with
# every clip x device and an index.html that headless Chromium loads without
# console errors, its script run and every clip and device shown.
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORKDIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN}: exit status ${rc}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

run(${QVX_CLI} motor make --resonance 150 --q 12 --mass 1.6 --resistance 24 --rated-voltage 2
    --displacement-limit 0.45 --rated-acceleration 0.6 -o z150.json)
run(${QVX_CLI} profile make z150.json -o z150.bin)
# On the 100 g jig, where the soft 150 Hz motor's full clicks are felt (in a
# phone they are not, and every clip on it would be weak).
run(${QVX_CLI} check ${CLIPS} --device builtin=, --device z150=z150.bin,z150.json --report report -j 2
    --device-mass 100)
if(NOT out MATCHES "3 clips on 2 devices[^\n]*\nsimulated on a 100 g device")
  message(FATAL_ERROR "unexpected summary:\n${out}")
endif()

file(READ ${WORKDIR}/report/summary.json summary)
string(JSON checks LENGTH "${summary}" checks)
if(NOT checks EQUAL 6)
  message(FATAL_ERROR "summary.json: ${checks} checks, expected 6")
endif()
foreach(i RANGE 5)
  string(JSON device GET "${summary}" checks ${i} device)
  string(JSON worst GET "${summary}" checks ${i} worst)
  string(JSON clip GET "${summary}" checks ${i} clip)
  list(APPEND seen "${clip}@${device}=${worst}")
endforeach()
foreach(expected "clean.json@builtin=" "clean.json@z150=" "weak_click.json@builtin=weak" "weak_click.json@z150=weak"
                 "fused_clicks.json@builtin=fused" "fused_clicks.json@z150=fused")
  string(REPLACE "." "\\." re "${expected}")
  if(NOT seen MATCHES "(^|;)[^;]*${re}-?(;|$)" AND NOT seen MATCHES "(^|;)[^;]*${re}NOTFOUND(;|$)")
    message(FATAL_ERROR "summary.json lacks ${expected}: ${seen}")
  endif()
endforeach()

file(READ ${WORKDIR}/report/index.html page)
# Where and why: the device's mass and model, events and warnings marked on
# each picture, every warning listed under it, counts per rule in the cells.
foreach(text "clean.json" "weak_click.json" "fused_clicks.json" ">builtin<" ">z150<" "<svg"
             "simulated on a 100 g device" "class=\"event\"" "class=\"warning\"" "[fused] event 1"
             "<small>1 weak</small>")
  string(FIND "${page}" "${text}" at)
  if(at LESS 0)
    message(FATAL_ERROR "index.html lacks ${text}")
  endif()
endforeach()

# A clip whose conversion lost something lists what on the page.
run(${QVX_CLI} check ${CLIPS}/../looping.ahap --report converted)
file(READ ${WORKDIR}/converted/index.html page)
if(NOT page MATCHES "Conversion warnings.*AudioCustom event")
  message(FATAL_ERROR "converted/index.html lacks the clip's conversion warnings")
endif()

if(NOT EXISTS /usr/bin/chromium)
  message(STATUS "chromium not installed: the page was not opened")
  return()
endif()
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(sandbox "")
if(uid STREQUAL "0")
  set(sandbox --no-sandbox)
endif()
execute_process(
  COMMAND timeout 60 /usr/bin/chromium --headless --disable-gpu --disable-quic --no-first-run
          --disable-background-networking --disable-component-update --disable-sync ${sandbox}
          --user-data-dir=${WORKDIR}/chromium-profile --enable-logging=stderr --v=0
          --dump-dom file://${WORKDIR}/report/index.html
  RESULT_VARIABLE rc OUTPUT_VARIABLE dom ERROR_VARIABLE log)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "chromium: exit status ${rc}\n${log}")
endif()
if(log MATCHES "CONSOLE")  # the page logs nothing of its own
  message(FATAL_ERROR "console errors:\n${log}")
endif()
if(NOT dom MATCHES "data-ready=\"yes\"")
  message(FATAL_ERROR "the page's script did not run to its end:\n${log}")
endif()
foreach(text "clean.json" "weak_click.json" "fused_clicks.json" ">builtin<" ">z150<")
  string(FIND "${dom}" "${text}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the page as loaded lacks ${text}")
  endif()
endforeach()

# A picture of the page as loaded, for a reader to look at.
execute_process(
  COMMAND timeout 60 /usr/bin/chromium --headless --disable-gpu --disable-quic --no-first-run
          --disable-background-networking --disable-component-update --disable-sync ${sandbox}
          --user-data-dir=${WORKDIR}/chromium-profile --window-size=1100,1600
          --screenshot=${WORKDIR}/report.png file://${WORKDIR}/report/index.html
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORKDIR}/report.png)
  message(FATAL_ERROR "chromium made no screenshot of the page (exit status ${rc})")
endif()
