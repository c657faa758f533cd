#pragma once
#include <string>
#include <vector>

namespace engine {

// The writable folder: --data-dir, else $BRIMBEL_DATA_DIR, else $XDG_DATA_HOME/brimbel, else
// ~/.local/share/brimbel. Created when missing; ends with '/'.
std::string resolveWritablePath(const std::string& dataDirFlag);
void setWritablePath(std::string dir);
const std::string& getWritablePath();
bool isWritablePathUsable();
// Call after writing in the writable folder (the store's flush, the photo): in a browser the
// folder is a copy in memory of the page's storage, and this writes it back. Elsewhere files are
// durable once written and synced, and it does nothing.
void syncWritablePath();

// Removes "<file>.tmp-*" beside `file`: what a replace-by-rename write leaves when it is cut
// short (a crash, a kill). The file itself is still whole, so they are of no use.
void removeStaleTemporaries(const std::string& file);

// The assets folder: --assets, else the first folder of assetsSearchPath() that exists, else the
// first of them (so what is missing names a real place).
std::string resolveAssetsPath(const std::string& assetsFlag, const std::string& argv0);
// The same rule for an executable at a known absolute path (what resolveAssetsPath uses).
std::string resolveAssetsPathForExecutable(const std::string& assetsFlag, const std::string& exePath);
// Where the assets are looked for, in order: "assets" beside the executable (a build folder),
// the install prefix's share/brimbel/assets (found from the executable, so a moved prefix still
// works), then brimbel/assets under $XDG_DATA_HOME (~/.local/share) and each of $XDG_DATA_DIRS
// (/usr/local/share:/usr/share).
std::vector<std::string> assetsSearchPath(const std::string& exePath);
// This process's executable, absolute (argv[0] only where /proc cannot say).
std::string executablePath(const std::string& argv0);
bool isDirectory(const std::string& path);

}  // namespace engine
