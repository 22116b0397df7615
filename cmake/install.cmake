# The installed layout: the program under bin/, its content under share/wardrobe-tales/content
# (where the program looks for it), a launcher, icons, AppStream metadata and a man page.
include(GNUInstallDirs)

# The game's reverse-domain id, from its own site (tallowind.games/wardrobe-tales): the launcher,
# the icon and the metadata are all named after it.
set(WT_APP_ID "games.tallowind.WardrobeTales")
set(WT_HOMEPAGE "https://tallowind.games/wardrobe-tales/")
set(WT_ICON_SIZES 48 64 128 256 512)
# AppStream wants web addresses for screenshots; the files under data/screenshots are published there.
set(WT_SCREENSHOT_BASE_URL "${WT_HOMEPAGE}screenshots" CACHE STRING
    "Where the files of data/screenshots are published")
string(TIMESTAMP WT_RELEASE_DATE "%Y-%m-%d" UTC)

set(WT_DESKTOP_DATA ${CMAKE_SOURCE_DIR}/data)
set(WT_GEN ${CMAKE_BINARY_DIR}/desktop)

# metainfo: one <screenshot> per file in data/screenshots, captioned by data/screenshots/captions.txt
file(STRINGS ${WT_DESKTOP_DATA}/screenshots/captions.txt WT_SHOT_LINES)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${WT_DESKTOP_DATA}/screenshots/captions.txt)
set(WT_METAINFO_SCREENSHOTS "")
set(WT_SHOT_KIND "default")
foreach(line IN LISTS WT_SHOT_LINES)
  if(line MATCHES "^([a-z0-9-]+\\.png) +(.+)$")
    string(APPEND WT_METAINFO_SCREENSHOTS
           "    <screenshot type=\"${WT_SHOT_KIND}\">\n"
           "      <caption>${CMAKE_MATCH_2}</caption>\n"
           "      <image>${WT_SCREENSHOT_BASE_URL}/${CMAKE_MATCH_1}</image>\n"
           "    </screenshot>\n")
    set(WT_SHOT_KIND "extra")
  endif()
endforeach()
configure_file(${WT_DESKTOP_DATA}/wardrobe-tales.metainfo.xml.in ${WT_GEN}/${WT_APP_ID}.metainfo.xml @ONLY)

add_custom_command(
  OUTPUT ${WT_GEN}/wardrobe-tales.6
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:wardrobe-tales> -DOUT=${WT_GEN}/wardrobe-tales.6
          -P ${CMAKE_SOURCE_DIR}/cmake/make-man.cmake
  DEPENDS wardrobe-tales ${CMAKE_SOURCE_DIR}/cmake/make-man.cmake
  COMMENT "Writing the man page from --help")

set(WT_ICON_OUTPUTS "")
foreach(side IN LISTS WT_ICON_SIZES)
  list(APPEND WT_ICON_OUTPUTS ${WT_GEN}/icons/${side}x${side}/apps/${WT_APP_ID}.png)
endforeach()
add_custom_command(
  OUTPUT ${WT_ICON_OUTPUTS}
  COMMAND render-icon ${WT_DESKTOP_DATA}/icons/${WT_APP_ID}.svg ${WT_GEN}/icons ${WT_ICON_SIZES}
  DEPENDS render-icon ${WT_DESKTOP_DATA}/icons/${WT_APP_ID}.svg
  COMMENT "Drawing the icon")

add_custom_target(desktop-files ALL DEPENDS ${WT_GEN}/wardrobe-tales.6 ${WT_ICON_OUTPUTS})

install(TARGETS wardrobe-tales RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/wardrobe-tales/content)
install(FILES ${WT_DESKTOP_DATA}/${WT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${WT_GEN}/${WT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${WT_DESKTOP_DATA}/icons/${WT_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(side IN LISTS WT_ICON_SIZES)
  install(FILES ${WT_GEN}/icons/${side}x${side}/apps/${WT_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps)
endforeach()
install(FILES ${WT_GEN}/wardrobe-tales.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

if(WT_TESTS)
  # Packages this build, unpacks it into a temporary root and plays the installed program.
  add_test(NAME install_package
           COMMAND ${CMAKE_SOURCE_DIR}/tests/install/package-test.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
  set_tests_properties(install_package PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
endif()
