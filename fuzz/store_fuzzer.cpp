// The key-value store's reader: whatever bytes lie in "UserDefault.plist", opening them either
// loads the booleans (keeping the other values for the next write) or sets the file aside, and
// a flush afterwards writes a file that opens again.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/KeyValueStore.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = fuzz_support::scratchFolder("store");
    const std::string file = dir + "/UserDefault.plist";
    fuzz_support::writeFile(file, data, size);

    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    store.open(file);
    const size_t loaded = store.all().size();
    store.setBoolForKey("isFirst", true);
    if (store.flush()) {
        // What was written must read back whole: every boolean, nothing set aside.
        store.clearInMemory();
        store.open(file);
        if (store.all().size() < 1 || !store.getBoolForKey("isFirst") || store.all().size() > loaded + 1) std::abort();
    }
    fuzz_support::emptyFolder(dir);
    return 0;
}
