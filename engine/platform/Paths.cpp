#include "engine/platform/Paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::string gWritable;
bool gUsable = false;

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string homeDir() {
    std::string h = env("HOME");
    if (!h.empty()) return h;
    if (passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

// $XDG_DATA_HOME, or "" where the base-directory rules say to ignore it: empty, or a relative
// path (which would depend on the folder the game was started from).
std::string xdgDataHome() {
    std::string v = env("XDG_DATA_HOME");
    return !v.empty() && v[0] == '/' ? v : std::string();
}

bool isDir(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p; true when the folder exists afterwards.
bool makeDirs(const std::string& path) {
    if (path.empty() || isDir(path)) return !path.empty();
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            if (!part.empty() && !isDir(part) && ::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
        }
    }
    return isDir(path);
}

std::string withSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}

std::string withoutSlash(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

}  // namespace

std::string resolveWritablePath(const std::string& dataDirFlag) {
    std::string dir = dataDirFlag;
    if (dir.empty()) dir = env("BRIMBEL_DATA_DIR");
    if (dir.empty()) {
        const std::string dataHome = xdgDataHome();
        if (!dataHome.empty()) dir = dataHome + "/brimbel";
    }
    if (dir.empty()) {
        std::string home = homeDir();
        dir = (home.empty() ? std::string(".") : home) + "/.local/share/brimbel";
    }
    dir = withSlash(dir);
    // Failure shows later, once, where something cannot be saved.
    makeDirs(withoutSlash(dir));
    return dir;
}

void setWritablePath(std::string dir) {
    gWritable = withSlash(std::move(dir));
    // Saving is the only thing that needs the folder; the game keeps running either way. What
    // cannot be saved says so itself, once (the store, the photo), so nothing is logged here.
    gUsable = false;
    if (!makeDirs(withoutSlash(gWritable))) return;
    std::string probe = gWritable + ".probe-" + std::to_string(::getpid());
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return;
    ::close(fd);
    ::unlink(probe.c_str());
    gUsable = true;
}

const std::string& getWritablePath() {
    return gWritable;
}

bool isWritablePathUsable() {
    return gUsable;
}

void removeStaleTemporaries(const std::string& file) {
    size_t slash = file.rfind('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : file.substr(0, slash));
    std::string prefix = (slash == std::string::npos ? file : file.substr(slash + 1)) + ".tmp-";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name.compare(0, prefix.size(), prefix) == 0) ::unlink((dir + "/" + name).c_str());
    }
    ::closedir(d);
}

std::string executablePath(const std::string& argv0) {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) return std::string(buf, size_t(n));
    if (argv0.empty()) return {};
    char* real = ::realpath(argv0.c_str(), nullptr);
    std::string exe = real ? real : argv0;
    std::free(real);
    return exe;
}

bool isDirectory(const std::string& path) {
    return isDir(path);
}

std::vector<std::string> assetsSearchPath(const std::string& exe) {
    size_t slash = exe.rfind('/');
    std::string exeDir = slash == std::string::npos ? "." : (slash == 0 ? "/" : exe.substr(0, slash));
    exeDir = withoutSlash(exeDir);
    std::vector<std::string> places{exeDir + "/assets"};
    auto add = [&places](const std::string& place) {
        if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(place);
    };
    // The prefix named plainly (bin/.. reads badly in messages), so /usr/bin's is not listed
    // twice when $XDG_DATA_DIRS names /usr/share too.
    std::string installed = exeDir + "/../share/brimbel/assets";
    if (char* real = ::realpath(installed.c_str(), nullptr)) {
        installed = real;
        std::free(real);
    } else {
        installed = std::filesystem::path(installed).lexically_normal().string();
    }
    add(installed);
    std::string dataHome = xdgDataHome();
    if (dataHome.empty() && !homeDir().empty()) dataHome = homeDir() + "/.local/share";
    if (!dataHome.empty()) add(withoutSlash(dataHome) + "/brimbel/assets");
    std::string dataDirs = env("XDG_DATA_DIRS");
    if (dataDirs.empty()) dataDirs = "/usr/local/share:/usr/share";
    for (size_t start = 0; start <= dataDirs.size();) {
        size_t colon = dataDirs.find(':', start);
        if (colon == std::string::npos) colon = dataDirs.size();
        // Relative entries are not allowed there; they would depend on the working folder.
        if (colon > start && dataDirs[start] == '/')
            add(withoutSlash(dataDirs.substr(start, colon - start)) + "/brimbel/assets");
        start = colon + 1;
    }
    return places;
}

std::string resolveAssetsPath(const std::string& assetsFlag, const std::string& argv0) {
    if (!assetsFlag.empty()) return withoutSlash(assetsFlag);
    return resolveAssetsPathForExecutable(assetsFlag, executablePath(argv0));
}

std::string resolveAssetsPathForExecutable(const std::string& assetsFlag, const std::string& exe) {
    if (!assetsFlag.empty()) return withoutSlash(assetsFlag);
    const std::vector<std::string> places = assetsSearchPath(exe);
    for (const std::string& place : places)
        if (isDir(place)) return place;
    return places.front();  // missing: the texture cache then names the files it cannot find
}

}  // namespace engine
