# The hand's detection threshold against frequency: a table and a line of
# arithmetic, with no dependency, so that the on-device Android translation
# links it beside the library as the simulator's metrics do. Included from
# the top level wherever anything is built, the NDK build among them.
add_library(qvx_perception STATIC ${CMAKE_CURRENT_LIST_DIR}/metrics/perception.cpp)
# Included as "sim/metrics/perception.h".
target_include_directories(qvx_perception PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(qvx_perception PRIVATE -Wall -Wextra)
set_target_properties(qvx_perception PROPERTIES POSITION_INDEPENDENT_CODE ON)
qvx_strict_float(qvx_perception)
