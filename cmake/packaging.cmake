# What an installed Zorvane is made of, and the Debian package CPack makes of it.
# The layout under the prefix: bin/zorvane, share/zorvane/{content,assets} (found by the
# game relative to its binary), the desktop entry, icons, AppStream metadata, the manual
# page and share/doc/zorvane. `cpack -G DEB` in a build folder makes the .deb;
# scripts/package does that for the release build and makes the portable folder too.

set(ZORVANE_APP_ID org.zorvane.Zorvane)
set(ZORVANE_MAINTAINER "The Zorvane developers <developers@zorvane.org>"
    CACHE STRING "Maintainer of the Debian package, as \"Name <address>\"")
set(ZORVANE_HOMEPAGE "https://zorvane.org/" CACHE STRING "The game's home page, ending in /")
set(packaging_src ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_out ${PROJECT_BINARY_DIR}/packaging)

# The --help text (src/CMakeLists.txt makes the game's copy of it) is the manual page's too.
set(usage_file ${PROJECT_SOURCE_DIR}/src/platform/launch_usage.txt)

configure_file(${packaging_src}/${ZORVANE_APP_ID}.metainfo.xml.in
               ${packaging_out}/${ZORVANE_APP_ID}.metainfo.xml @ONLY)
configure_file(${packaging_src}/copyright ${packaging_out}/copyright @ONLY)
configure_file(${packaging_src}/changelog.in ${packaging_out}/changelog @ONLY)

# Compressed without names or times, so the same sources give the same bytes.
set(manpage ${packaging_out}/zorvane.6.gz)
set(changelog ${packaging_out}/changelog.gz)
add_custom_command(OUTPUT ${manpage}
  COMMAND ${CMAKE_COMMAND} -DUSAGE=${usage_file} -DVERSION=${PROJECT_VERSION}
          -DOUT=${packaging_out}/zorvane.6 -P ${packaging_src}/make_manpage.cmake
  COMMAND gzip -9nf ${packaging_out}/zorvane.6
  DEPENDS ${usage_file} ${packaging_src}/make_manpage.cmake VERBATIM)
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9nkf ${packaging_out}/changelog
  DEPENDS ${packaging_out}/changelog VERBATIM)

# The icon theme's usual sizes, drawn from the game's own logo.
set(icon_svg ${PROJECT_SOURCE_DIR}/assets/art/screens/logo.svg)
set(ZORVANE_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(icons)
foreach(size IN LISTS ZORVANE_ICON_SIZES)
  set(png ${packaging_out}/icons/${size}x${size}/${ZORVANE_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_out}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --format=png --output=${png}
            ${icon_svg}
    DEPENDS ${icon_svg} VERBATIM)
  list(APPEND icons ${png})
endforeach()
add_custom_target(zorvane_packaging ALL DEPENDS ${manpage} ${changelog} ${icons})

# Directories made by the install are world-readable whatever the packager's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS zorvane RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION share/zorvane/content)
install(DIRECTORY ${ZORVANE_ASSET_DIR}/ DESTINATION share/zorvane/assets
        PATTERN CMakeFiles EXCLUDE PATTERN "*.cmake" EXCLUDE)
install(FILES ${packaging_src}/${ZORVANE_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${packaging_out}/${ZORVANE_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size IN LISTS ZORVANE_ICON_SIZES)
  install(FILES ${packaging_out}/icons/${size}x${size}/${ZORVANE_APP_ID}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${icon_svg} DESTINATION share/icons/hicolor/scalable/apps
        RENAME ${ZORVANE_APP_ID}.svg)
install(FILES ${manpage} DESTINATION share/man/man6)
install(FILES ${packaging_out}/copyright ${changelog} DESTINATION share/doc/zorvane)
install(FILES ${packaging_src}/lintian-overrides DESTINATION share/lintian/overrides
        RENAME zorvane)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zorvane developers")
set(CPACK_PACKAGE_CONTACT ${ZORVANE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZORVANE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZORVANE_HOMEPAGE})
# dpkg-shlibdeps finds the libraries' packages; the font is read at run time, and libcurl
# opened by the game itself (platform/net/curl_library), so they are named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, libcurl4")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fifteen quick tests of your abilities")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "How sharp are you, really? Zorvane puts you through fifteen quick
mini-game tests of perception, intelligence, reaction, precision and
speed, and tells you where each score stands: you beat x% of people.
The final report folds the results into five attributes on a radar
chart. All of the game's text is Chinese.

十五个小游戏测试你的感知、智力、反应、精准和速度，
每个成绩都告诉你超越了多少人类，最终报告以雷达图汇总五项属性。")
include(CPack)
