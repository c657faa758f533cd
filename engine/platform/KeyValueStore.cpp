#include "engine/platform/KeyValueStore.h"

#include <fcntl.h>
#include <plist/plist.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlistLimits.h"

namespace engine {

namespace {

std::string dirOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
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

// Another value than a boolean: a later version's key, or one written by hand.
struct KeyValueStore::Foreign {
    plist_t dict = plist_new_dict();
    ~Foreign() { plist_free(dict); }
};

KeyValueStore& KeyValueStore::instance() {
    static KeyValueStore store;
    return store;
}

KeyValueStore::~KeyValueStore() = default;

namespace {

// Nodes: a few thousand values, far more than the game's own dozen keys.
constexpr PlistLimits kLimits{KeyValueStore::kMaxFileBytes, KeyValueStore::kMaxDepth, 4096};

// The whole file, or false with errno set. A missing file sets ENOENT.
bool readWhole(const std::string& file, std::string& data, bool& tooLarge) {
    tooLarge = false;
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    data.clear();
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            errno = err;
            return false;
        }
        if (n == 0) break;
        if (data.size() + size_t(n) > KeyValueStore::kMaxFileBytes) {
            tooLarge = true;
            break;
        }
        data.append(buf, size_t(n));
    }
    ::close(fd);
    return true;
}

}  // namespace

void KeyValueStore::open(const std::string& file) {
    file_ = file;
    failureLogged_ = false;
    unreadable_ = false;
    values_.clear();
    foreign_.reset();
    removeStaleTemporaries(file);

    std::string data;
    bool tooLarge = false;
    if (!readWhole(file, data, tooLarge)) {
        // No file yet (or a folder on the way is a file: none can be there): the first flush
        // makes it, or says why it cannot.
        if (errno == ENOENT || errno == ENOTDIR) return;
        // There is a file, but not one we can read (permissions, an I/O error): what it holds
        // may be a child's whole progress, so it is never replaced by what we have in memory.
        unreadable_ = true;
        log("store %s cannot be read (%s); playing on without it, and it is not written over", file.c_str(),
            std::strerror(errno));
        return;
    }
    if (tooLarge) {
        setAside(file, ("larger than " + std::to_string(kMaxFileBytes) + " bytes").c_str());
        return;
    }

    std::string why;
    plist_t root = parsePlist(data, kLimits, &why);
    if (!root || plist_get_node_type(root) != PLIST_DICT) {
        if (root) plist_free(root);
        if (why.empty()) why = "not a dictionary";
        if (why.compare(0, 3, "is ") == 0) why.erase(0, 3);
        setAside(file, why.c_str());
        return;
    }
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(root, &it);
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
            if (!foreign_) foreign_ = std::make_unique<Foreign>();
            plist_dict_set_item(foreign_->dict, key, plist_copy(val));
        }
        free(key);
    }
    free(it);
    plist_free(root);
    if (foreign_)
        log("store %s holds values that are not booleans; they are kept as they are", file.c_str());
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    values_[key] = value;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    if (!foreign_ || values_.count(key)) return defaultValue;
    plist_t v = plist_dict_get_item(foreign_->dict, key.c_str());
    if (!v || plist_get_node_type(v) != PLIST_UINT) return defaultValue;
    uint64_t n = 0;
    plist_get_uint_val(v, &n);
    return n > uint64_t(INT32_MAX) ? defaultValue : int(n);
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    values_.erase(key);
    if (!foreign_) foreign_ = std::make_unique<Foreign>();
    plist_dict_set_item(foreign_->dict, key.c_str(), plist_new_uint(uint64_t(std::max(value, 0))));
}

bool KeyValueStore::flush() {
    if (file_.empty()) {
        log("store not saved: no file was opened");
        return false;
    }
    if (unreadable_) return false;  // said once, when it would not open
    auto encode = [&](bool withForeign, uint32_t& len) {
        // Booleans the game set win over another value under the same key.
        plist_t root = withForeign ? plist_copy(foreign_->dict) : plist_new_dict();
        for (auto& [k, v] : values_) plist_dict_set_item(root, k.c_str(), plist_new_bool(v));
        char* xml = nullptr;
        len = 0;
        plist_to_xml(root, &xml, &len);
        plist_free(root);
        return xml;
    };
    uint32_t len = 0;
    char* xml = encode(foreign_ != nullptr, len);
    // Never write what the next start would refuse to read: kept values that grew too large
    // as XML (a compact binary file, rewritten) are let go rather than the whole store.
    if (xml && foreign_ && !checkPlistShape(xml, len, kLimits).empty()) {
        plist_to_xml_free(xml);
        log("store %s: its values that are not booleans no longer fit; they are dropped", file_.c_str());
        foreign_.reset();
        xml = encode(false, len);
    }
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
    syncWritablePath();
    return true;
}

}  // namespace engine
