# The address and undefined-behaviour sanitizers over every target of the build, Lua, tests,
# benchmarks and tools included: with WV_SANITIZE (gcc or clang), and in the fuzz build
# (clang), which adds libFuzzer's coverage instrumentation. Undefined behaviour stops the
# program as a memory fault does, so a test that meets it fails. Float-to-int overflow is
# named on its own: gcc leaves it out of "undefined".
#
# Directory options come before a target's own, so a target can turn one check off again
# (the shader layer turns off the vptr check: Debian's glslang has no type information).
set(WV_SANITIZERS OFF)
if(WV_SANITIZE OR (WV_BUILD_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
  set(WV_SANITIZERS ON)
  set(_checks address,undefined,float-cast-overflow)
  add_compile_options(-fsanitize=${_checks} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${_checks})
  if(WV_BUILD_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
endif()
