# The fuzzing build (preset "fuzz"): every plug-in and the framework carry
# libFuzzer's coverage instrumentation, AddressSanitizer and
# UndefinedBehaviorSanitizer, and any sanitizer report ends the run.
# The harness in fuzz/ adds -fsanitize=fuzzer, which links libFuzzer.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "SCR_FUZZ needs clang (libFuzzer); use the fuzz preset")
endif()
if(SCR_BUILD_TESTS OR SCR_BUILD_BENCH OR SCR_BUILD_TOOLS)
  message(FATAL_ERROR "SCR_FUZZ builds the plug-ins and the harness only: "
                      "set SCR_BUILD_TESTS, SCR_BUILD_BENCH and SCR_BUILD_TOOLS to OFF")
endif()

add_compile_options(
  -fsanitize=address,undefined,fuzzer-no-link
  -fno-sanitize-recover=all
  # clang's function check flags the plug-in calling the host's callbacks:
  # the two sides declare them with different string types (tString in the
  # plug-in, TStringLayout in the host) although both have one layout; it
  # also flags the host calling ScriptEntry through a pointer of its own
  # type. Remove this once both sides share one function type.
  -fno-sanitize=function
  -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
