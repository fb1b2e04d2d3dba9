# Compiler launcher, warnings and the options every target shares.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

add_library(wv_options INTERFACE)
target_compile_options(wv_options INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wno-unused-parameter>)
# Every include is written from the project root: "engine/core/log/logger.h".
target_include_directories(wv_options INTERFACE "${PROJECT_SOURCE_DIR}")
