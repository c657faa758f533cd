# Brimbel as a desktop application. `cmake --install <build> --prefix P` puts the program in
# P/games (where Debian keeps games) and its assets in P/share/brimbel/assets (where the program
# finds them from its own folder), and the desktop entry, the icons, the AppStream metainfo with
# its screenshots and the man page where desktops, software centres and `man` look for them.
# `cpack -G DEB` in the build folder makes a Debian package of the same files.
#
# Everything here is made by the build itself: the icons by the art generator, the screenshots
# by the game's own headless `shot`, the man page from `brimbel --help`.
include(GNUInstallDirs)

set(BRIMBEL_APP_ID "org.brimbel.Brimbel" CACHE STRING
    "Reverse-domain application id: names the desktop entry, the icon and the metainfo")
# The metainfo can only point at screenshots on the web; the build makes them in
# <build>/packaging, to be published there with each release.
set(BRIMBEL_SCREENSHOT_URL "https://brimbel.example/screenshots/${PROJECT_VERSION}" CACHE STRING
    "Web folder holding the release's screenshot-*.png")
set(BRIMBEL_PACKAGE_CONTACT "The Brimbel developers <brimbel@brimbel.example>" CACHE STRING
    "Maintainer of the Debian package")
# The day the version in project() was released: change the two together.
set(BRIMBEL_RELEASE_DATE "2026-12-25")

set(BRIMBEL_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
set(BRIMBEL_DATA_DEST ${CMAKE_INSTALL_DATADIR}/brimbel)
file(MAKE_DIRECTORY ${BRIMBEL_PACKAGING_DIR})

# The pictures, particles and sounds, and the credits their licences ask for. (A cross build's
# asset folder is a link to a native build's: the files are installed, not the link.)
file(REAL_PATH ${BRIMBEL_ASSET_DIR} asset_source)
install(DIRECTORY ${asset_source}/ DESTINATION ${BRIMBEL_DATA_DEST}/assets
        FILES_MATCHING PATTERN "*.png" PATTERN "*.plist" PATTERN "*.mp3")
install(FILES ${CMAKE_SOURCE_DIR}/assets/CREDITS.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Who made what and under which licence, machine-readable (Debian's copyright format), and the
# release history in Debian's changelog format, compressed as Debian ships it.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
execute_process(COMMAND date -R -u -d "${BRIMBEL_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE BRIMBEL_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${BRIMBEL_PACKAGING_DIR}/changelog @ONLY)
set(changelog ${BRIMBEL_PACKAGING_DIR}/changelog.gz)
add_custom_command(
  OUTPUT ${changelog}
  # -n: no name or time in the header, so the same text gives the same file.
  COMMAND gzip -9nkf ${BRIMBEL_PACKAGING_DIR}/changelog
  DEPENDS ${BRIMBEL_PACKAGING_DIR}/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Icons: every hicolor size a desktop asks for, and a scalable one.
set(BRIMBEL_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(icon_theme ${CMAKE_BINARY_DIR}/icons/hicolor)
set(icon_recipe ${CMAKE_SOURCE_DIR}/assets/icon/icon.recipes)
set(icon_files ${icon_theme}/scalable/apps/${BRIMBEL_APP_ID}.svg)
foreach(size IN LISTS BRIMBEL_ICON_SIZES)
  list(APPEND icon_files ${icon_theme}/${size}x${size}/apps/${BRIMBEL_APP_ID}.png)
endforeach()
string(REPLACE ";" "," icon_sizes "${BRIMBEL_ICON_SIZES}")
add_custom_command(
  OUTPUT ${icon_files}
  COMMAND brimbel_artgen icon --recipe ${icon_recipe} --id ${BRIMBEL_APP_ID} --sizes ${icon_sizes}
          --out ${icon_theme} --emoji ${CMAKE_SOURCE_DIR}/tools/node_modules/@twemoji/svg
  DEPENDS brimbel_artgen ${icon_recipe}
  COMMENT "Drawing the application icon"
  VERBATIM)
install(DIRECTORY ${icon_theme} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The web page's icons, from the same recipe: the favicon, the home screen's (180 for iOS, 192 and
# 512 for the manifest) and a maskable one whose background runs to the edges. The web build's
# site takes them from here (BRIMBEL_WEB_ICONS), as it takes the assets.
set(web_icons ${CMAKE_BINARY_DIR}/web-icons)
set(web_icon_files "")
foreach(size 32 180 192 512)
  list(APPEND web_icon_files ${web_icons}/any/${size}x${size}/apps/brimbel.png)
endforeach()
foreach(size 192 512)
  list(APPEND web_icon_files ${web_icons}/maskable/${size}x${size}/apps/brimbel.png)
endforeach()
set(maskable_recipe ${CMAKE_SOURCE_DIR}/assets/icon/maskable.recipes)
add_custom_command(
  OUTPUT ${web_icon_files}
  COMMAND brimbel_artgen icon --recipe ${icon_recipe} --id brimbel --sizes 32,180,192,512
          --out ${web_icons}/any --emoji ${CMAKE_SOURCE_DIR}/tools/node_modules/@twemoji/svg
  COMMAND brimbel_artgen icon --recipe ${maskable_recipe} --id brimbel --sizes 192,512
          --out ${web_icons}/maskable --emoji ${CMAKE_SOURCE_DIR}/tools/node_modules/@twemoji/svg
  DEPENDS brimbel_artgen ${icon_recipe} ${maskable_recipe}
  COMMENT "Drawing the web page's icons"
  VERBATIM)
add_custom_target(brimbel_web_icons ALL DEPENDS ${web_icon_files})

# Screenshots for the software centre, played by the game headless from the title screen.
set(screenshot_script ${CMAKE_SOURCE_DIR}/packaging/screenshots.txt)
set(screenshots ${BRIMBEL_PACKAGING_DIR}/screenshot-title.png ${BRIMBEL_PACKAGING_DIR}/screenshot-cooking.png)
add_custom_command(
  OUTPUT ${screenshots}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:brimbel> --headless --script ${screenshot_script}
          --data-dir ${BRIMBEL_PACKAGING_DIR}/screenshot-data --assets ${BRIMBEL_ASSET_DIR}
  DEPENDS brimbel brimbel_assets ${screenshot_script}
  WORKING_DIRECTORY ${BRIMBEL_PACKAGING_DIR}
  COMMENT "Taking the software centre's screenshots"
  VERBATIM)
install(FILES ${screenshots} DESTINATION ${BRIMBEL_DATA_DEST}/screenshots)

configure_file(${CMAKE_SOURCE_DIR}/packaging/brimbel.desktop.in ${BRIMBEL_PACKAGING_DIR}/${BRIMBEL_APP_ID}.desktop
               @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/brimbel.metainfo.xml.in
               ${BRIMBEL_PACKAGING_DIR}/${BRIMBEL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${BRIMBEL_PACKAGING_DIR}/${BRIMBEL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${BRIMBEL_PACKAGING_DIR}/${BRIMBEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The man page, from --help and --version and a few sections of our own; section 6, games.
find_program(BRIMBEL_HELP2MAN help2man)
set(man_page ${BRIMBEL_PACKAGING_DIR}/brimbel.6.gz)
if(BRIMBEL_HELP2MAN)
  set(man_include ${CMAKE_SOURCE_DIR}/packaging/brimbel.h2m)
  add_custom_command(
    OUTPUT ${man_page}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            ${BRIMBEL_HELP2MAN} --no-info --section=6 "--name=cooking game for young children"
            --include=${man_include} --output=${BRIMBEL_PACKAGING_DIR}/brimbel.6 $<TARGET_FILE:brimbel>
    # -n: no name or time in the header, so the same page gives the same file.
    COMMAND gzip -9nf ${BRIMBEL_PACKAGING_DIR}/brimbel.6
    DEPENDS brimbel ${man_include}
    COMMENT "Writing the man page"
    VERBATIM)
  install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(WARNING "help2man not found (scripts/deps.sh installs it): no man page")
  set(man_page "")
endif()

add_custom_target(brimbel_packaging ALL DEPENDS ${icon_files} ${screenshots} ${man_page} ${changelog})

# The Debian package: runtime dependencies worked out from the libraries the program links
# (dpkg-shlibdeps), the version from project().
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brimbel)
set(CPACK_PACKAGE_VENDOR "The Brimbel developers")
set(CPACK_PACKAGE_CONTACT "${BRIMBEL_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cooking game for children aged 3 to 7")
# (Lines of the long description stay within 80 columns, one space of indent included.)
set(CPACK_PACKAGE_DESCRIPTION
    "Pick a dish and cook it step by step by dragging, stirring and tapping,\n"
    "then decorate it, take its photo and collect stars. A hint hand shows what\n"
    "to do next and spoken praise cheers every step, so no reading is needed.\n"
    "Seven dishes: a burger, donuts, pasta, pizza, pancakes, ice cream and\n"
    "popcorn.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Stripped as Debian strips programs: no debug information, and no .comment or .note sections
# (what compiled it), which a distribution's checks count as waste.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/BrimbelStripPackage.cmake)
set(CPACK_BRIMBEL_STRIP ${CMAKE_STRIP})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# CPack names the machine it runs on; a cross build's package is for its target (arm64 for
# cmake/aarch64-linux-gnu.cmake), whose libraries dpkg-shlibdeps finds by their multiarch folder.
if(CMAKE_CROSSCOMPILING AND CMAKE_LIBRARY_ARCHITECTURE)
  execute_process(COMMAND dpkg-architecture -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
                  OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
endif()
# Loaded when the sound starts, not linked, so dpkg-shlibdeps cannot see it either (2.6 is the
# first whose Mix_PlayChannel is a function to look up).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0 (>= 2.6.0)")
# Not a library, so dpkg-shlibdeps cannot see it: the rounded face the labels ask for first.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-quicksand")
include(CPack)
