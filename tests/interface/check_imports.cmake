# Fails when the shared library imports any of the elementary functions it
# carries itself (core/math): what the platform's math library returns must
# not reach the samples. Run as: cmake -DNM=<nm> -DLIB=<lib> -P check_imports.cmake
set(owned sinf cosf expf logf powf exp sin)
include(${CMAKE_CURRENT_LIST_DIR}/nm_rows.cmake)
qvx_nm_rows(--undefined-only rows)
set(found)
foreach(row IN LISTS rows)
  # "U <name>[@<version>]"
  if(row MATCHES "U ([^ @]+)")
    list(FIND owned ${CMAKE_MATCH_1} at)
    if(NOT at EQUAL -1)
      list(APPEND found ${CMAKE_MATCH_1})
    endif()
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "the library imports math functions it carries itself: ${found}")
endif()
message(STATUS "no import of: ${owned}")
