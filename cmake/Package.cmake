# The release archives, made by cpack in the release build:
# - scrpack-VERSION-windows-i386.zip: the Windows pack as players get it,
#   the DLLs of the windows-i386 build and a short README.txt;
# - scrpack-VERSION-linux-i386.tar.gz: the i386 ELF pack with scrhost and
#   its documentation;
# - scrpack-kit-VERSION-linux-i386.tar.gz: the authors' kit.
# The version is the project's. The release build also builds the
# windows-i386 preset, whose install tree the ZIP is made from.
set(SCR_WINDOWS_BUILD ${PROJECT_SOURCE_DIR}/build/windows-i386)
add_custom_target(windows_pack ALL
  COMMAND ${CMAKE_COMMAND} --preset windows-i386
  COMMAND ${CMAKE_COMMAND} --build --preset windows-i386
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "The Windows pack: the windows-i386 preset"
  VERBATIM)

set(CPACK_PACKAGE_NAME scrpack)
set(CPACK_PACKAGE_VENDOR "scrpack")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Mission plug-ins for a starship-combat game, and their stand-in host")
set(CPACK_GENERATOR "ZIP;TGZ")
# The ELF programs are built with their debugging information; the
# archives carry them stripped, as the Windows DLLs are.
set(CPACK_STRIP_FILES TRUE)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
# Each archive unpacks into a folder of its own name.
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};scrpack;ALL;/;${SCR_WINDOWS_BUILD};scrpack-windows;windows;/")
set(CPACK_ARCHIVE_WINDOWS_FILE_NAME scrpack-${PROJECT_VERSION}-windows-i386)
set(CPACK_ARCHIVE_PACK_FILE_NAME scrpack-${PROJECT_VERSION}-linux-i386)
set(CPACK_ARCHIVE_KIT_FILE_NAME scrpack-kit-${PROJECT_VERSION}-linux-i386)
# Which components each format carries (read once per format).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageFormats.cmake)
include(CPack)

# The test of the release: the archives hold what they should.
enable_testing()
get_property(scr_missions GLOBAL PROPERTY SCR_MISSIONS)
add_test(NAME release.archives
  COMMAND ${CMAKE_COMMAND} -DCONFIG=${CMAKE_BINARY_DIR}/CPackConfig.cmake -DOUT=${CMAKE_BINARY_DIR}/archives-test
          "-DMISSIONS=${scr_missions}" -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/tests/release_archives.cmake)
