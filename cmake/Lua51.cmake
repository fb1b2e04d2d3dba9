# Lua 5.1.5 built from Debian's pristine source tarball (scripts/fetch-lua.sh downloads it)
# with our own patches applied in name order. The patched tree lives in the build folder
# and is rebuilt whenever the tarball or a patch changes; a patch that does not apply stops
# the configure step.
set(LUA51_TARBALL "${PROJECT_SOURCE_DIR}/third_party/lua/lua5.1_5.1.5.orig.tar.gz"
    CACHE FILEPATH "Lua 5.1.5 source tarball (scripts/fetch-lua.sh downloads it)")
set(LUA51_SHA256 2640fc56a795f29d28ef15e13c34a47e223960b0240e8cb0a82d9b0738695333)
set(LUA51_PATCH_DIR "${PROJECT_SOURCE_DIR}/patches/lua")

if(NOT EXISTS "${LUA51_TARBALL}")
  message(FATAL_ERROR "Lua source missing: ${LUA51_TARBALL}\nRun scripts/setup.sh first.")
endif()
file(SHA256 "${LUA51_TARBALL}" _lua_sha)
if(NOT _lua_sha STREQUAL LUA51_SHA256)
  message(FATAL_ERROR "Lua tarball checksum mismatch: ${_lua_sha}")
endif()

set(_lua_core lapi lcode ldebug ldo ldump lfunc lgc llex lmem lobject lopcodes lparser lstate
              lstring ltable ltm lundump lvm lzio)
set(_lua_libs lauxlib lbaselib ldblib liolib lmathlib loslib ltablib lstrlib loadlib linit)

# wv_add_lua(<target> PATCHES <patch files...>)
# A static Lua library from the tarball with the given patches applied in the given order.
function(wv_add_lua target)
  cmake_parse_arguments(ARG "" "" "PATCHES" ${ARGN})
  set(_src "${CMAKE_BINARY_DIR}/_deps/${target}")
  set(_key "${_lua_sha}")
  foreach(_p IN LISTS ARG_PATCHES)
    file(SHA256 "${_p}" _ph)
    string(APPEND _key ";${_p}=${_ph}")
  endforeach()
  string(SHA256 _key "${_key}")
  set(_stamp "${_src}/.patched-stamp")
  set(_old_key "")
  if(EXISTS "${_stamp}")
    file(READ "${_stamp}" _old_key)
  endif()
  if(NOT _old_key STREQUAL _key)
    message(STATUS "${target}: extracting Lua 5.1.5 and applying its patches")
    file(REMOVE_RECURSE "${_src}" "${_src}-extract")
    file(ARCHIVE_EXTRACT INPUT "${LUA51_TARBALL}" DESTINATION "${_src}-extract")
    file(RENAME "${_src}-extract/lua-5.1.5" "${_src}")
    file(REMOVE_RECURSE "${_src}-extract")
    foreach(_p IN LISTS ARG_PATCHES)
      execute_process(COMMAND patch -p1 --batch --forward --no-backup-if-mismatch -i "${_p}"
                      WORKING_DIRECTORY "${_src}"
                      RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
      if(NOT _rc EQUAL 0)
        file(REMOVE_RECURSE "${_src}")
        message(FATAL_ERROR "Applying ${_p} failed:\n${_out}")
      endif()
    endforeach()
    file(WRITE "${_stamp}" "${_key}")
  endif()
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               "${LUA51_TARBALL}" ${ARG_PATCHES})

  set(_files ${_lua_core} ${_lua_libs})
  list(TRANSFORM _files PREPEND "${_src}/src/")
  list(TRANSFORM _files APPEND ".c")
  add_library(${target} STATIC ${_files})
  # etc/ holds lua.hpp, the C++ wrapper of the C headers.
  target_include_directories(${target} SYSTEM PUBLIC "${_src}/src" "${_src}/etc")
  target_compile_definitions(${target} PUBLIC LUA_USE_POSIX)
  target_link_libraries(${target} PUBLIC m)
  set_target_properties(${target} PROPERTIES C_STANDARD 99 POSITION_INDEPENDENT_CODE ON)
endfunction()

file(GLOB LUA51_PATCHES CONFIGURE_DEPENDS "${LUA51_PATCH_DIR}/*.patch")
list(SORT LUA51_PATCHES)
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${LUA51_PATCH_DIR}")
wv_add_lua(lua51 PATCHES ${LUA51_PATCHES})

# The same Lua with the upstream bug fix alone: the benchmarks measure our VM against it.
if(WV_BUILD_BENCH)
  wv_add_lua(lua51_stock PATCHES "${LUA51_PATCH_DIR}/0001-vararg-stack-overflow-fix.patch")
endif()
