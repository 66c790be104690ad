# Installing the pack as players and authors expect it:
#   cmake --install build/<preset> --prefix DIR [--component pack|windows|kit]
# - pack (the ELF builds): every mission's .scr in DIR, scrhost beside them
#   (it finds the missions there by name), its documentation in DIR/doc;
# - windows (the Windows build): every mission's DLL in DIR, with a short
#   README.txt for players;
# - kit (the ELF builds): for authors who build their own missions, the
#   framework's headers and linker script in DIR/include/scrpack, its
#   static library in DIR/lib, and the README that explains writing one.
get_property(scr_missions GLOBAL PROPERTY SCR_MISSIONS)
if(WIN32)
  install(TARGETS ${scr_missions} LIBRARY DESTINATION . COMPONENT windows)
  install(FILES docs/player-readme.txt DESTINATION . RENAME README.txt COMPONENT windows)
  return()
endif()

install(TARGETS ${scr_missions} LIBRARY DESTINATION . COMPONENT pack)
if(TARGET scrhost)
  install(TARGETS scrhost RUNTIME DESTINATION . COMPONENT pack)
  install(FILES README.md docs/battle-model.md docs/reliability.md DESTINATION doc COMPONENT pack)
  install(DIRECTORY docs/campaigns DESTINATION doc COMPONENT pack)
endif()

file(GLOB scr_framework_headers ${PROJECT_SOURCE_DIR}/framework/*.h)
install(FILES ${scr_framework_headers} framework/exports.map DESTINATION include/scrpack COMPONENT kit)
install(TARGETS framework ARCHIVE DESTINATION lib COMPONENT kit)
install(FILES README.md DESTINATION . COMPONENT kit)
