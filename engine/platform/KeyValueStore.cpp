#include "engine/platform/KeyValueStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <plist/plist.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::string dirOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeAll(int fd, const char* data, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, data, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += w;
        n -= size_t(w);
    }
    return true;
}

// Temporaries left by a flush that was cut short (a crash, a kill) are useless: the real file
// is still whole.
void removeStaleTemporaries(const std::string& file) {
    std::string dir = dirOf(file), prefix = baseOf(file) + ".tmp-";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name.compare(0, prefix.size(), prefix) == 0) ::unlink((dir + "/" + name).c_str());
    }
    ::closedir(d);
}

// Sets a damaged file aside as "<file>.damaged-<n>" with the first free n.
void setAside(const std::string& file, const char* why) {
    for (int n = 1; n < 10000; ++n) {
        std::string aside = file + ".damaged-" + std::to_string(n);
        struct stat st {};
        if (::lstat(aside.c_str(), &st) == 0) continue;
        if (std::rename(file.c_str(), aside.c_str()) == 0) {
            log("store %s is damaged (%s); set aside as %s, starting empty", file.c_str(), why,
                aside.c_str());
        } else {
            log("store %s is damaged (%s) and cannot be set aside: %s; starting empty", file.c_str(), why,
                std::strerror(errno));
        }
        return;
    }
    log("store %s is damaged (%s); starting empty", file.c_str(), why);
}

}  // namespace

KeyValueStore& KeyValueStore::instance() {
    static KeyValueStore store;
    return store;
}

void KeyValueStore::open(const std::string& file) {
    file_ = file;
    failureLogged_ = false;
    values_.clear();
    removeStaleTemporaries(file);

    std::ifstream in(file, std::ios::binary);
    if (!in) return;  // no file yet: the first flush makes it
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string data = ss.str();
    in.close();

    plist_t root = nullptr;
    if (!data.empty()) plist_from_memory(data.data(), uint32_t(data.size()), &root);
    if (!root || plist_get_node_type(root) != PLIST_DICT) {
        if (root) plist_free(root);
        setAside(file, data.empty() ? "empty" : "not a property list");
        return;
    }
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(root, &it);
    bool foreign = false;
    for (;;) {
        char* key = nullptr;
        plist_t val = nullptr;
        plist_dict_next_item(root, it, &key, &val);
        if (!val) {
            free(key);
            break;
        }
        if (plist_get_node_type(val) == PLIST_BOOLEAN) {
            uint8_t b = 0;
            plist_get_bool_val(val, &b);
            values_[key] = b != 0;
        } else {
            foreign = true;
        }
        free(key);
    }
    free(it);
    plist_free(root);
    if (foreign) log("store %s holds values that are not booleans; they are ignored", file.c_str());
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    values_[key] = value;
}

bool KeyValueStore::flush() {
    if (file_.empty()) {
        log("store not saved: no file was opened");
        return false;
    }
    plist_t root = plist_new_dict();
    for (auto& [k, v] : values_) plist_dict_set_item(root, k.c_str(), plist_new_bool(v));
    char* xml = nullptr;
    uint32_t len = 0;
    plist_to_xml(root, &xml, &len);
    plist_free(root);
    if (!xml) {
        log("store %s not saved: cannot encode it", file_.c_str());
        return false;
    }

    // Write a temporary beside the file, make it durable, then rename it over the old one: a
    // crash at any point leaves either the old file or the new one, whole.
    std::string tmp = file_ + ".tmp-" + std::to_string(::getpid());
    const char* step = "open";
    bool ok = false;
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        step = "write";
        if (writeAll(fd, xml, len)) {
            step = "sync";
            if (::fsync(fd) == 0) ok = true;
        }
        if (::close(fd) != 0 && ok) {
            step = "close";
            ok = false;
        }
    }
    int err = errno;
    plist_to_xml_free(xml);
    if (ok && std::rename(tmp.c_str(), file_.c_str()) != 0) {
        err = errno;
        step = "rename";
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        // Every flush fails the same way in an unwritable folder: say it once, until saving
        // works again.
        if (!failureLogged_) log("store %s not saved (%s): %s", file_.c_str(), step, std::strerror(err));
        failureLogged_ = true;
        return false;
    }
    failureLogged_ = false;
    // The rename itself lives in the folder; sync it too so it survives a power cut.
    int dfd = ::open(dirOf(file_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace engine
