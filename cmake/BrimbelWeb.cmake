# The web build (emscripten): the libraries come from BRIMBEL_WEB_PREFIX, where scripts/web.sh
# builds them from Debian's source packages; they are found through their CMake packages, since
# emscripten's own SDL2 package (and -lSDL2_mixer and the like) turn on its downloading ports.
# Two programs from the same objects: brimbel.html (the page, with its .js, .wasm and the .data
# of pictures, sounds and fonts) and brimbel-node.js (headless runs under node, on the real disk).

set(BRIMBEL_WEB_PREFIX "" CACHE PATH "Where scripts/web.sh installed the web build's libraries")
set(BRIMBEL_WEB_ASSETS "${CMAKE_SOURCE_DIR}/build/default/assets" CACHE PATH
    "The generated assets (the generators are native programs, built by the default preset)")
set(BRIMBEL_WEB_ICONS "${CMAKE_SOURCE_DIR}/build/default/web-icons" CACHE PATH
    "The page's icons, drawn by the default preset's brimbel_web_icons")
# The game's lettering (the loading screen's percentage), a rounded face for other labels and a
# plain one behind them (Debian's fonts-comic-neue, fonts-quicksand and fonts-dejavu-core, all
# free to ship).
set(BRIMBEL_WEB_FONTS
    "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf;/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf;/usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf;/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf;/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
    CACHE STRING "Font files the page carries (the browser lends it none)")
if(NOT BRIMBEL_WEB_PREFIX OR NOT EXISTS "${BRIMBEL_WEB_PREFIX}/lib/cmake/SDL2")
  message(FATAL_ERROR "BRIMBEL_WEB_PREFIX must name the folder of the web libraries (scripts/web.sh builds them)")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${BRIMBEL_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${BRIMBEL_WEB_PREFIX}")
set(SDL2_DIR "${BRIMBEL_WEB_PREFIX}/lib/cmake/SDL2" CACHE PATH "" FORCE)

find_package(SDL2 CONFIG REQUIRED)
# SDL2_image decodes PNG (and JPEG) with its built-in stb_image here, yet its package still asks
# for libpng's and libjpeg's targets: empty ones stand in for them.
foreach(_brimbel_codec PNG::PNG JPEG::JPEG)
  if(NOT TARGET ${_brimbel_codec})
    add_library(${_brimbel_codec} INTERFACE IMPORTED)
  endif()
endforeach()
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_path(BRIMBEL_PLIST_INCLUDE plist/plist.h REQUIRED)
find_library(BRIMBEL_PLIST_LIBRARY plist-2.0 REQUIRED)
target_include_directories(brimbel_platform_libs INTERFACE ${BRIMBEL_PLIST_INCLUDE})
target_link_libraries(brimbel_platform_libs INTERFACE SDL2_image::SDL2_image-static SDL2_mixer::SDL2_mixer-static
                      SDL2_ttf::SDL2_ttf-static SDL2::SDL2-static ${BRIMBEL_PLIST_LIBRARY})
# Linked into every program here already (the desktop loads it when the sound starts).
add_library(brimbel_mixer INTERFACE)

# Debian's emscripten runs its JavaScript optimiser on node with Debian's acorn, which lives
# among Debian's node modules: every link is told so, whoever starts the build.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

# C++ exceptions are off in emscripten unless asked for; the command line's parser reports
# errors with them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The page and the node program, once the game's executable exists.
function(brimbel_web_programs)
  set(web ${CMAKE_SOURCE_DIR}/web)
  # Only what the game loads goes into the page's data: the asset folder holds nothing else.
  set(fonts_dir ${CMAKE_BINARY_DIR}/web-fonts)
  file(MAKE_DIRECTORY ${fonts_dir})
  foreach(font IN LISTS BRIMBEL_WEB_FONTS)
    configure_file(${font} ${fonts_dir}/ COPYONLY)
  endforeach()
  # SDL's browser audio calls two of emscripten's library functions that only its own port
  # asks for. Their names start with "$", which no quoting carries through CMake, ninja and the
  # shell alike: they go in a file.
  set(library_funcs ${CMAKE_BINARY_DIR}/web-library-funcs.json)
  file(WRITE ${library_funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  set(common -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_funcs})
  set_target_properties(brimbel PROPERTIES SUFFIX ".html")
  target_link_options(brimbel PRIVATE ${common}
    -sMINIFY_HTML=0 -sENVIRONMENT=web -lidbfs.js
    "SHELL:--shell-file ${web}/shell.html"
    "SHELL:--pre-js ${web}/pre.js"
    "SHELL:--preload-file ${BRIMBEL_WEB_ASSETS}@/assets"
    "SHELL:--preload-file ${fonts_dir}@/assets/fonts"
    "SHELL:-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,addRunDependency,removeRunDependency]")
  # The data file is packed at link time: a changed picture or sound links the page again.
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${BRIMBEL_WEB_ASSETS}/*)
  if(NOT asset_files)
    message(FATAL_ERROR "no assets in ${BRIMBEL_WEB_ASSETS}: build the default preset's brimbel_assets first")
  endif()
  set_property(TARGET brimbel APPEND PROPERTY LINK_DEPENDS ${web}/shell.html ${web}/pre.js ${asset_files})

  brimbel_web_site()

  add_executable(brimbel-node ${CMAKE_SOURCE_DIR}/game/app/main.cpp)
  target_link_libraries(brimbel-node PRIVATE brimbel_game)
  set_target_properties(brimbel-node PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} SUFFIX ".js")
  # Node's fetch cannot read a file path, so the wasm is compiled from the disk at once; the
  # exit code is the process's.
  target_link_options(brimbel-node PRIVATE ${common} -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0
    -sEXIT_RUNTIME=1)

endfunction()

# The site folder, build/web/site: what a browser fetches and nothing else (no build files, no
# node program), ready for any static server. The list below is the whole site; the files are
# copied there by cmake/BrimbelSite.cmake after every link of the page.
function(brimbel_web_site)
  set(site ${CMAKE_BINARY_DIR}/site)
  set(built ${CMAKE_BINARY_DIR})
  set(web ${CMAKE_SOURCE_DIR}/web)
  set(icons ${BRIMBEL_WEB_ICONS})
  set(quicksand /usr/share/fonts/truetype/quicksand)
  set(files
    "brimbel.html=${built}/brimbel.html"
    "brimbel.js=${built}/brimbel.js"
    "brimbel.wasm=${built}/brimbel.wasm"
    "brimbel.data=${built}/brimbel.data"
    "manifest.json=${web}/manifest.json"
    "fonts/Quicksand-Bold.ttf=${quicksand}/Quicksand-Bold.ttf"
    "fonts/Quicksand-Regular.ttf=${quicksand}/Quicksand-Regular.ttf"
    "icons/favicon-32.png=${icons}/any/32x32/apps/brimbel.png"
    "icons/apple-touch-icon-180.png=${icons}/any/180x180/apps/brimbel.png"
    "icons/icon-192.png=${icons}/any/192x192/apps/brimbel.png"
    "icons/icon-512.png=${icons}/any/512x512/apps/brimbel.png"
    "icons/maskable-192.png=${icons}/maskable/192x192/apps/brimbel.png"
    "icons/maskable-512.png=${icons}/maskable/512x512/apps/brimbel.png")
  # The service worker (web/sw.js) is written last, with the list of these files to keep and a
  # cache name made from their contents.
  set(list_file ${CMAKE_BINARY_DIR}/site-files.txt)
  string(REPLACE ";" "\n" lines "${files}")
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${lines}\n" @ONLY)
  set(sources "")
  foreach(entry IN LISTS files)
    string(REGEX REPLACE "^[^=]*=" "" source "${entry}")
    # The page's .js, .wasm and .data come out of its link beside brimbel.html, the one output
    # ninja knows a rule for: naming them would stop a first build ("no known rule").
    if(source MATCHES "^${built}/brimbel\\.(js|wasm|data)$")
      continue()
    endif()
    list(APPEND sources ${source})
  endforeach()
  # Brotli and gzip forms beside the files that compress (web/precompress.mjs), kept by content
  # in site-forms/ so a file the build did not change is not compressed again.
  find_program(BRIMBEL_NODE node REQUIRED)
  set(precompress ${CMAKE_SOURCE_DIR}/web/precompress.mjs)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/site.stamp
    COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DLIST=${list_file} -DWORKER=${web}/sw.js -DNODE=${BRIMBEL_NODE}
            -DPRECOMPRESS=${precompress} -DFORMS=${CMAKE_BINARY_DIR}/site-forms
            -P ${CMAKE_SOURCE_DIR}/cmake/BrimbelSite.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/site.stamp
    DEPENDS brimbel ${sources} ${list_file} ${web}/sw.js ${CMAKE_SOURCE_DIR}/cmake/BrimbelSite.cmake ${precompress}
    COMMENT "Assembling the site folder"
    VERBATIM)
  add_custom_target(brimbel_site ALL DEPENDS ${CMAKE_BINARY_DIR}/site.stamp)
endfunction()
