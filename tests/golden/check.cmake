# Replays one golden case through scrhost and compares the output with the
# stored one, or stores it anew when GOLDEN_UPDATE is set in the
# environment:
#   cmake -DSCRHOST=... [-DEMULATOR=...] -DSCR=dir/Name.scr -DCASE=case.<kind>
#         -DEXPECTED=case.txt -DACTUAL=where/to/put/the/new/output -P check.cmake
#
# The case's file ending says what is run:
# - .events: an event file for `scrhost play --events`; a comment line
#   "# options: ..." in it gives further play options;
# - .play: play options only (comments allowed): a battle with fire;
# - .info, .map, .lint: `scrhost info`, `scrhost map`, `scrhost lint`
#   (the file holds only comments: why the output is as it is).
# Battles are played with --trace, so the transcript shows every call and
# request of the contract besides the battle's facts. scrhost runs in the
# plug-in's folder with the bare file name, so the output does not depend
# on where the build is. Under an emulator, which cannot give scrhost its
# sandbox, scrhost runs with --no-sandbox.

file(STRINGS "${CASE}" case_lines)
set(options "")
get_filename_component(case_ext "${CASE}" LAST_EXT)
foreach(line IN LISTS case_lines)
  if(case_ext STREQUAL ".play")
    string(REGEX REPLACE "#.*$" "" line "${line}")
    separate_arguments(words UNIX_COMMAND "${line}")
    list(APPEND options ${words})
  elseif(line MATCHES "^# options:(.*)$")
    separate_arguments(words UNIX_COMMAND "${CMAKE_MATCH_1}")
    list(APPEND options ${words})
  endif()
endforeach()
get_filename_component(scr_dir "${SCR}" DIRECTORY)
get_filename_component(scr_name "${SCR}" NAME)
if(case_ext STREQUAL ".events")
  set(command ${SCRHOST} play "${scr_name}" --trace ${options} --events "${CASE}")
elseif(case_ext STREQUAL ".play")
  set(command ${SCRHOST} play "${scr_name}" --trace ${options})
elseif(case_ext MATCHES "^\\.(info|map|lint)$")
  string(SUBSTRING "${case_ext}" 1 -1 verb)
  set(command ${SCRHOST} ${verb} "${scr_name}")
else()
  message(FATAL_ERROR "${CASE}: unknown kind of golden case")
endif()
if(EMULATOR)
  list(PREPEND command ${EMULATOR})
  list(APPEND command --no-sandbox)
endif()
execute_process(COMMAND ${command} WORKING_DIRECTORY "${scr_dir}"
  OUTPUT_VARIABLE actual ERROR_VARIABLE errors RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scrhost failed (${rc}) on ${CASE}:\n${errors}\n${actual}")
endif()

if("$ENV{GOLDEN_UPDATE}")
  file(WRITE "${EXPECTED}" "${actual}")
  message(STATUS "wrote ${EXPECTED}")
  return()
endif()
if(NOT EXISTS "${EXPECTED}")
  message(FATAL_ERROR "${EXPECTED} does not exist: store it with scripts/golden-update and read it")
endif()
file(READ "${EXPECTED}" expected)
if(NOT actual STREQUAL expected)
  file(WRITE "${ACTUAL}" "${actual}")
  execute_process(COMMAND diff -u "${EXPECTED}" "${ACTUAL}" OUTPUT_VARIABLE difference)
  message(FATAL_ERROR "the transcript of ${CASE} changed (new one in ${ACTUAL}):\n${difference}")
endif()
