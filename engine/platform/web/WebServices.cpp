// A browser page's side of the platform services: store pages in a new tab, the writable folder
// kept in the page's storage, and no decode workers (see pictureDecodeWorkers).
#include <emscripten.h>

#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"

namespace engine {

bool Platform::launch(const std::string& url) {
    // The address is checked already (http or https, no spaces or control characters); it goes
    // to the page as a string, never as code. noopener: the store's page gets no handle on ours.
    return EM_ASM_INT(
               {
                   try {
                       window.open(UTF8ToString($0), "_blank", "noopener");
                       return 1;
                   } catch (e) {
                       return 0;
                   }
               },
               url.c_str()) != 0;
}

// Threads in a page need shared memory, which needs the page served with cross-origin isolation
// headers: a plain static server, or a file opened from disk, would then show nothing. Decoding
// on the game thread between frames always works.
unsigned pictureDecodeWorkers() {
    return 0;
}

// The browser's WebGL decides how it draws.
bool graphicsDevicePresent(const std::string&) {
    return true;
}

void syncWritablePath() {
    // The page's loader (web/pre.js) mounts the browser's storage on the writable folder and
    // says how to write it back; the node build's folder is the real disk, with nothing to do.
    EM_ASM({
        if (Module["brimbelSyncData"]) Module["brimbelSyncData"]();
    });
}

}  // namespace engine
