# Compiler launcher, warnings and the options every target shares.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

add_library(wv_options INTERFACE)
target_compile_options(wv_options INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wno-unused-parameter>)
# In CI (which sets CI in the environment) a warning in our own code fails the build. Lua's
# sources are Debian's and build without our options.
if(DEFINED ENV{CI} AND NOT "$ENV{CI}" STREQUAL "" AND NOT "$ENV{CI}" STREQUAL "false")
  target_compile_options(wv_options INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Werror>)
endif()
# Every include is written from the project root: "engine/core/log/logger.h".
target_include_directories(wv_options INTERFACE "${PROJECT_SOURCE_DIR}")
