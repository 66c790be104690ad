# Replays one golden case through scrhost and compares the transcript with
# the stored one, or stores it anew when GOLDEN_UPDATE is set in the
# environment:
#   cmake -DSCRHOST=... [-DEMULATOR=...] -DSCR=Name.scr -DCASE=case.events|case.play
#         -DEXPECTED=case.txt -DACTUAL=where/to/put/the/new/transcript -P check.cmake
#
# A .events case is an event file for `scrhost play --events`; a comment
# line "# options: ..." in it gives further play options. A .play case holds
# only play options (comments allowed): a battle with fire. Every case is
# played with --trace, so the transcript shows every call and request of
# the contract besides the battle's facts.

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
if(case_ext STREQUAL ".events")
  list(APPEND options --events "${CASE}")
endif()

set(command ${SCRHOST} play "${SCR}" --trace ${options})
if(EMULATOR)
  list(PREPEND command ${EMULATOR})
endif()
execute_process(COMMAND ${command} OUTPUT_VARIABLE actual ERROR_VARIABLE errors RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scrhost play failed (${rc}) on ${CASE}:\n${errors}\n${actual}")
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
