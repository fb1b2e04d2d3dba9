# Unity builds: each target's sources are compiled in batches, one translation unit per batch,
# so the headers every file includes are parsed once per batch rather than once per file: a build
# from scratch takes about a third of the CPU time. Files of one target therefore share a
# translation unit: file-local helpers need names of their own (or a named detail namespace).
# Batch size, measured on the game-flow library and the UI suite together: 8 sources cost 147
# CPU-seconds, 16 cost 126 and 32 cost 88; 16 keeps the rebuild after a one-file change short.
option(WV_UNITY_BUILD "Compile each library, suite and tool in batches of sources" ON)
set(WV_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per translation unit of a unity build")

# wv_unity(<targets...>): compile the targets' sources in unity batches (when WV_UNITY_BUILD is on).
function(wv_unity)
  if(WV_UNITY_BUILD)
    set_target_properties(${ARGN} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${WV_UNITY_BATCH_SIZE})
  endif()
endfunction()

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
  wv_unity(${target})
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
  # A suite is a single batch: its tests then register, and run, in the order of its files, as
  # when each file was compiled on its own (CMake links a target's batches last to first), and
  # every shard keeps the tests it had.
  wv_unity(${target})
  if(WV_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE 0)
  endif()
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
