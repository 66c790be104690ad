# A short fuzzing run of one plug-in, for the tests:
#   cmake -DHARNESS=scr_fuzz -DPLUGIN=Name.scr -DSEEDS=corpus/<family> -DWORK=dir -DRUNS=n -P smoke.cmake
# Starts from the family's seed inputs in a fresh working corpus, with a
# fixed random seed so that every run of the test fuzzes the same inputs,
# and fails on any crash, leak, hang or contract violation.
if(NOT IS_DIRECTORY ${SEEDS})
  message(FATAL_ERROR "no seed inputs for ${PLUGIN}: ${SEEDS} is missing (scr_fuzz --seeds writes them)")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/artifacts)
execute_process(
  COMMAND ${HARNESS} --plugin=${PLUGIN} -runs=${RUNS} -seed=1 -timeout=10 -rss_limit_mb=2048
          -artifact_prefix=${WORK}/artifacts/ -print_final_stats=1 ${WORK}/corpus ${SEEDS}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fuzzing ${PLUGIN} failed (exit ${rc}); the input is in ${WORK}/artifacts/")
endif()
