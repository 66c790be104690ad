# Checks one Windows plug-in as the game would load it, from its headers:
#   cmake -DOBJDUMP=i686-w64-mingw32-objdump -DSCR=path/Name.scr -P check_dll.cmake
# - the file is a PE32 DLL for i386;
# - it exports ScriptEntry and nothing else;
# - it imports only from the system's DLLs (so it stands alone in the
#   game's folder: no C++ runtime DLL beside it);
# - no delay-loaded imports, an entry point in its code, and no thread
#   callbacks beyond the two the C runtime registers itself (its
#   thread-local initialiser and destructor), which run in the game's
#   process before anything of the plug-in's.

set(allowed_imports "KERNEL32\\.dll" "msvcrt\\.dll" "ucrtbase\\.dll" "api-ms-win-crt-[a-z0-9-]+\\.dll")
set(runtime_thread_callbacks 2)

function(objdump out)
  execute_process(COMMAND ${OBJDUMP} ${ARGN} ${SCR} OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${SCR}: ${OBJDUMP} ${ARGN} failed: ${errors}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The reason on one line of its own (the error below is wrapped), then the error.
function(fail what)
  message(NOTICE "refused: ${what}")
  message(FATAL_ERROR "${SCR}: ${what}")
endfunction()

# The 32-bit little-endian words objdump -s shows from `address` on.
function(read_words out address count)
  math(EXPR stop "${address} + 4 * ${count}" OUTPUT_FORMAT HEXADECIMAL)
  objdump(dump -s --start-address=${address} --stop-address=${stop})
  string(REGEX MATCHALL "\n [0-9a-f]+ [^\n]*" rows "${dump}")
  set(words "")
  foreach(row IN LISTS rows)
    string(SUBSTRING "${row}" 0 46 row)  # the address and four words, not the characters
    string(REGEX MATCHALL " [0-9a-f]+" fields "${row}")
    list(POP_FRONT fields)  # the address
    foreach(field IN LISTS fields)
      string(STRIP "${field}" field)
      string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" field "${field}")
      list(APPEND words "0x${field}")
    endforeach()
  endforeach()
  set(${out} "${words}" PARENT_SCOPE)
endfunction()

objdump(file_header -f)
if(NOT file_header MATCHES "file format pei-i386" OR NOT file_header MATCHES "architecture: i386")
  fail("not a PE file for i386")
endif()

objdump(headers -p)
if(NOT headers MATCHES "Magic[ \t]+010b[ \t]+\\(PE32\\)")
  fail("not PE32")
endif()
if(NOT headers MATCHES "\n[ \t]+DLL\n")
  fail("not a DLL")
endif()

# Exports: ScriptEntry alone, by its plain name.
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(([ \t]+\\[ *[0-9]+\\] [^\n]+\n)*)" table "${headers}")
string(REGEX MATCHALL "\\] [^\n]+" exports "${CMAKE_MATCH_1}")
list(TRANSFORM exports REPLACE "^\\] " "")
if(NOT exports STREQUAL "ScriptEntry")
  fail("exports ${exports} (expected ScriptEntry alone)")
endif()

# Imports: only the system's DLLs, none delay-loaded.
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
list(TRANSFORM imports REPLACE "^DLL Name: " "")
foreach(dll IN LISTS imports)
  set(ok FALSE)
  foreach(pattern IN LISTS allowed_imports)
    string(TOLOWER "${dll}" lower)
    string(TOLOWER "${pattern}" lower_pattern)
    if(lower MATCHES "^${lower_pattern}$")
      set(ok TRUE)
    endif()
  endforeach()
  if(NOT ok)
    fail("imports ${dll}, which is not a system DLL")
  endif()
endforeach()
if(NOT headers MATCHES "Entry d 00000000 00000000 Delay Import Directory")
  fail("has delay-loaded imports")
endif()

# The entry point lies in the code.
string(REGEX MATCH "ImageBase[ \t]+([0-9a-f]+)" _ "${headers}")
set(image_base "0x${CMAKE_MATCH_1}")
string(REGEX MATCH "AddressOfEntryPoint[ \t]+([0-9a-f]+)" _ "${headers}")
math(EXPR entry "${image_base} + 0x${CMAKE_MATCH_1}")
objdump(sections -h)
if(NOT sections MATCHES "\\.text +([0-9a-f]+) +([0-9a-f]+)")
  fail("has no code section")
endif()
math(EXPR text_end "0x${CMAKE_MATCH_2} + 0x${CMAKE_MATCH_1}")
if(entry LESS "0x${CMAKE_MATCH_2}" OR NOT entry LESS text_end)
  fail("its entry point is outside its code")
endif()

# Thread callbacks: the TLS directory's list of callbacks, up to its null.
set(callbacks 0)
if(headers MATCHES "Entry 9 ([0-9a-f]+) ([0-9a-f]+) Thread Storage Directory")
  math(EXPR directory "${image_base} + 0x${CMAKE_MATCH_1}" OUTPUT_FORMAT HEXADECIMAL)
  if(NOT directory EQUAL image_base)
    read_words(tls ${directory} 6)
    list(GET tls 3 list_address)
    if(NOT list_address EQUAL 0)
      read_words(list ${list_address} 8)
      foreach(callback IN LISTS list)
        if(callback EQUAL 0)
          break()
        endif()
        math(EXPR callbacks "${callbacks} + 1")
      endforeach()
    endif()
  endif()
endif()
if(callbacks GREATER runtime_thread_callbacks)
  fail("registers ${callbacks} thread callbacks (the C runtime's own are ${runtime_thread_callbacks})")
endif()

message(STATUS "${SCR}: PE32 DLL for i386, exports ScriptEntry alone, imports ${imports}")
