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
# Debug information: "full" (-g, for stepping through in a debugger), "lines" (the file and line
# of each address: enough for backtraces and sanitizer reports) or "none". CI builds from scratch
# on every run and reads nothing but backtraces: there it defaults to lines, which takes a tenth
# (tests) to a fifth (libraries) off each compilation and makes the objects a quarter of the size
# that the linker reads. The optimisation level stays the build type's: tests run the same code.
if(DEFINED ENV{CI} AND NOT "$ENV{CI}" STREQUAL "" AND NOT "$ENV{CI}" STREQUAL "false")
  set(_wv_debug_info_default lines)
else()
  set(_wv_debug_info_default full)
endif()
set(WV_DEBUG_INFO ${_wv_debug_info_default} CACHE STRING "Debug information: full, lines or none")
set_property(CACHE WV_DEBUG_INFO PROPERTY STRINGS full lines none)
# A later -g level replaces the build type's -g, for C and C++ alike.
if(WV_DEBUG_INFO STREQUAL "lines")
  add_compile_options(-g1)
elseif(WV_DEBUG_INFO STREQUAL "none")
  add_compile_options(-g0)
elseif(NOT WV_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "WV_DEBUG_INFO is full, lines or none, not \"${WV_DEBUG_INFO}\"")
endif()
# Every include is written from the project root: "engine/core/log/logger.h".
target_include_directories(wv_options INTERFACE "${PROJECT_SOURCE_DIR}")
# Relative relocations packed (DT_RELR): the position-independent executable's relocation
# table shrinks from about 800 KB to a few KB, which the loader no longer reads at start.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" WV_HAVE_PACKED_RELOCS)
if(WV_HAVE_PACKED_RELOCS)
  add_link_options(-Wl,-z,pack-relative-relocs)
endif()
