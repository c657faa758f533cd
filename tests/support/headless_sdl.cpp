// Test programs never reach for the sound card or a display, and neither do the game processes
// they start: set before main(), so it holds however the tests are run (ctest, a preset, by hand).
#include <cstdlib>

namespace {

const bool kHeadlessSdl = [] {
    ::setenv("SDL_AUDIODRIVER", "dummy", /*overwrite=*/0);
    ::setenv("SDL_VIDEODRIVER", "dummy", /*overwrite=*/0);
    return true;
}();

}  // namespace
