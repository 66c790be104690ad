# Installs the pack as a player or an author gets it, into a fresh folder,
# and plays one mission there by name with the installed scrhost:
#   cmake -DBUILD=build/<preset> -DPREFIX=dir -DMISSIONS="A;B" [-DEMULATOR=qemu-i386] -P install_pack.cmake
# Every plug-in must stand in the one folder, with scrhost beside them and
# its documentation in doc/.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} --component pack
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed:\n${out}\n${err}")
endif()

foreach(m IN LISTS MISSIONS)
  if(NOT EXISTS ${PREFIX}/${m}.scr)
    message(FATAL_ERROR "${m}.scr is not in ${PREFIX}")
  endif()
endforeach()
foreach(f scrhost doc/battle-model.md)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "${f} is not in ${PREFIX}")
  endif()
endforeach()

# By name, from another folder: scrhost finds the mission beside itself.
# (Under an emulator scrhost cannot have its sandbox: it plays without.)
list(GET MISSIONS 0 mission)
set(no_sandbox "")
if(EMULATOR)
  set(no_sandbox --no-sandbox)
endif()
execute_process(COMMAND ${EMULATOR} ${PREFIX}/scrhost play ${mission} --seed 3 ${no_sandbox}
  WORKING_DIRECTORY ${BUILD} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "outcome level")
  message(FATAL_ERROR "the installed scrhost did not play ${mission} by name (${rc}):\n${out}\n${err}")
endif()
message(STATUS "${PREFIX}: every plug-in, scrhost and its documentation; ${mission} played by name")
