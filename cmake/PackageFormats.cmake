# The Windows pack is a ZIP, the ELF pack and the authors' kit tarballs;
# each unpacks into a folder named after its platform (the ELF pack and
# the kit into the same one, so that they can be unpacked together). The
# windows-i386 build is installed as the project component "windows"
# (CPACK_INSTALL_CMAKE_PROJECTS), whose components cpack reads from
# CPACK_COMPONENTS_WINDOWS.
if(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_PACKAGE_FILE_NAME scrpack-${CPACK_PACKAGE_VERSION}-windows-i386)
  set(CPACK_COMPONENTS_ALL windows)
  set(CPACK_COMPONENTS_WINDOWS windows)
else()
  set(CPACK_PACKAGE_FILE_NAME scrpack-${CPACK_PACKAGE_VERSION}-linux-i386)
  set(CPACK_COMPONENTS_ALL pack kit)
  set(CPACK_COMPONENTS_WINDOWS "")
endif()
