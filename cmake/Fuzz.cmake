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
  -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
