# Cross-building the pack for the game: 32-bit Windows DLLs from Debian's
# mingw-w64 toolchain. The win32 thread model needs no winpthread DLL;
# the C and C++ runtimes are linked into each plug-in (add_scr_plugin), so
# a plug-in needs nothing but the system's DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(SCR_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${SCR_MINGW_PREFIX}-gcc-win32)
set(CMAKE_CXX_COMPILER ${SCR_MINGW_PREFIX}-g++-win32)
set(CMAKE_RC_COMPILER ${SCR_MINGW_PREFIX}-windres)
set(CMAKE_OBJDUMP ${SCR_MINGW_PREFIX}-objdump)
set(CMAKE_STRIP ${SCR_MINGW_PREFIX}-strip)
set(CMAKE_FIND_ROOT_PATH /usr/${SCR_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
