# A cross build (cmake/aarch64-linux-gnu.cmake) cannot run the asset generators it would build:
# they are host programs, and the pictures, particle files and sounds they make are the same
# whatever processor the game runs on. So it takes them from a native build of the same source,
# BRIMBEL_HOST_BUILD (scripts/arm64.sh builds the default preset first): the asset folder beside
# the game is a link to that build's, and the generators are that build's programs, imported
# under their own names (the package's icon and the sound tests run them).
set(BRIMBEL_HOST_BUILD "${CMAKE_SOURCE_DIR}/build/default" CACHE PATH
    "Native build whose generated assets and generators a cross build uses")
set(_brimbel_host_tools ${BRIMBEL_HOST_BUILD}/BrimbelHostTools.cmake)
if(NOT EXISTS ${_brimbel_host_tools} OR NOT EXISTS ${BRIMBEL_HOST_BUILD}/artgen/art.stamp)
  message(FATAL_ERROR "A cross build takes its assets from a native build, and ${BRIMBEL_HOST_BUILD} has "
                      "none yet: build it first (cmake --preset default && cmake --build --preset default "
                      "--target brimbel_assets), or name another with -DBRIMBEL_HOST_BUILD=DIR")
endif()
include(${_brimbel_host_tools})

if(IS_SYMLINK ${BRIMBEL_ASSET_DIR} OR NOT EXISTS ${BRIMBEL_ASSET_DIR})
  file(REMOVE ${BRIMBEL_ASSET_DIR})
  file(CREATE_LINK ${BRIMBEL_HOST_BUILD}/assets ${BRIMBEL_ASSET_DIR} SYMBOLIC)
else()
  message(FATAL_ERROR "${BRIMBEL_ASSET_DIR} is a folder of its own: remove it, so that it can link to "
                      "${BRIMBEL_HOST_BUILD}/assets")
endif()

# The targets a native build makes the assets with, as the rest of the build asks for them.
add_custom_target(brimbel_assets)
add_custom_target(brimbel_sounds)
add_custom_target(brimbel_particles)

# The native game itself, which the cross build's end-to-end tests play against (tests/e2e).
set(BRIMBEL_HOST_GAME ${BRIMBEL_HOST_BUILD}/brimbel)
