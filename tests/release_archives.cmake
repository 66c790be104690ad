# Makes the release archives and checks what each holds:
#   cmake -DCONFIG=build/release/CPackConfig.cmake -DOUT=dir -DMISSIONS="A;B" -DVERSION=x.y.z
#         -P release_archives.cmake
# - the Windows ZIP: every mission's .scr and README.txt, nothing else;
# - the ELF TGZ: every mission's .scr, scrhost and its documentation;
# - the authors' kit: the framework's headers, linker script and library.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND cpack --config ${CONFIG} -B ${OUT} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${out}\n${err}")
endif()

function(list_archive name out)
  if(NOT EXISTS ${OUT}/${name})
    file(GLOB made RELATIVE ${OUT} ${OUT}/*.zip ${OUT}/*.tar.gz)
    message(FATAL_ERROR "no archive ${name} (made: ${made})")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${OUT}/${name} OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot list ${name}")
  endif()
  string(REGEX MATCHALL "[^\n]+" entries "${listing}")
  # Files only, without the archive's top folder.
  list(FILTER entries EXCLUDE REGEX "/$")
  list(TRANSFORM entries REPLACE "^[^/]+/(.*)$" "\\1")
  list(SORT entries)
  set(${out} "${entries}" PARENT_SCOPE)
endfunction()

function(expect archive entries wanted)
  foreach(w IN LISTS wanted)
    if(NOT w IN_LIST entries)
      message(FATAL_ERROR "${archive} lacks ${w}; it holds: ${entries}")
    endif()
  endforeach()
endfunction()

set(scr "")
foreach(m IN LISTS MISSIONS)
  list(APPEND scr ${m}.scr)
endforeach()

list_archive(scrpack-${VERSION}-windows-i386.zip windows)
set(wanted ${scr} README.txt)
list(SORT wanted)
if(NOT windows STREQUAL wanted)
  message(FATAL_ERROR "the Windows pack holds ${windows}, not ${wanted}")
endif()

list_archive(scrpack-${VERSION}-linux-i386.tar.gz pack)
expect(pack "${pack}" "${scr};scrhost;doc/README.md;doc/battle-model.md")
foreach(entry IN LISTS pack)
  if(entry MATCHES "^include/|^lib/")
    message(FATAL_ERROR "the ELF pack holds the kit's ${entry}")
  endif()
endforeach()

list_archive(scrpack-kit-${VERSION}-linux-i386.tar.gz kit)
expect(kit "${kit}" "include/scrpack/MissionHooks.h;include/scrpack/HostAbi.h;include/scrpack/exports.map;lib/libframework.a")
foreach(entry IN LISTS kit)
  if(entry MATCHES "\\.scr$")
    message(FATAL_ERROR "the kit holds the plug-in ${entry}")
  endif()
endforeach()
message(STATUS "release archives: ${windows} / ${pack} / ${kit}")
