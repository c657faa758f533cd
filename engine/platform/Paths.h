#pragma once
#include <string>

namespace engine {

// The writable folder: --data-dir, else $BRIMBEL_DATA_DIR, else $XDG_DATA_HOME/brimbel, else
// ~/.local/share/brimbel. Created when missing; ends with '/'.
std::string resolveWritablePath(const std::string& dataDirFlag);
void setWritablePath(std::string dir);
const std::string& getWritablePath();
bool isWritablePathUsable();

// Removes "<file>.tmp-*" beside `file`: what a replace-by-rename write leaves when it is cut
// short (a crash, a kill). The file itself is still whole, so they are of no use.
void removeStaleTemporaries(const std::string& file);

// The assets folder: --assets, else "assets" beside the executable, else the install prefix's
// share/brimbel/assets.
std::string resolveAssetsPath(const std::string& assetsFlag, const std::string& argv0);
// The same rule for an executable at a known absolute path (what resolveAssetsPath uses).
std::string resolveAssetsPathForExecutable(const std::string& assetsFlag, const std::string& exePath);

}  // namespace engine
