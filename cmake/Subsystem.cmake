# wv_subsystem(<target> <folder> [DEPS <targets...>])
# One static library per subsystem folder; every .cpp below the folder belongs to it.
function(wv_subsystem target folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
       "${PROJECT_SOURCE_DIR}/${folder}/*.cpp" "${PROJECT_SOURCE_DIR}/${folder}/*.c")
  if(NOT _sources)
    # A subsystem whose first source is still being written: an empty interface target.
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE wv_options ${ARG_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${_sources})
  target_link_libraries(${target} PUBLIC wv_options ${ARG_DEPS})
endfunction()

# Every test ends within this many seconds or fails: a hang must not stall a run.
set(WV_TEST_TIMEOUT 600 CACHE STRING "Seconds a single ctest test may run before it fails")

# wv_test_suite(<target> <folder under tests/> [DEPS <targets...>] [SHARDS n])
# One test executable per subsystem; ctest runs it in n parallel shards, with message boxes
# turned off (nobody is there to click them).
function(wv_test_suite target folder)
  cmake_parse_arguments(ARG "" "SHARDS" "DEPS" ${ARGN})
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp")
  if(NOT _sources)
    return()  # a folder whose first test is still being written
  endif()
  add_executable(${target} ${_sources})
  target_link_libraries(${target} PRIVATE wv_test_support ${ARG_DEPS})
  math(EXPR _last "${ARG_SHARDS} - 1")
  foreach(_i RANGE ${_last})
    set(_name ${target})
    if(ARG_SHARDS GREATER 1)
      set(_name ${target}_${_i})
    endif()
    add_test(NAME ${_name} COMMAND ${target})
    set_tests_properties(${_name} PROPERTIES
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${_i}"
      TIMEOUT ${WV_TEST_TIMEOUT})
  endforeach()
endfunction()
