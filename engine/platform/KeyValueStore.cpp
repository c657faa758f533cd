#include "engine/platform/KeyValueStore.h"

#include <plist/plist.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlistLimits.h"

namespace engine {

namespace {

// Sets a damaged file aside as "<file>.damaged-<n>" with the first free n.
void setAside(const std::string& file, const char* why) {
    for (int n = 1; n < 10000; ++n) {
        std::string aside = file + ".damaged-" + std::to_string(n);
        struct stat st {};
        if (::lstat(aside.c_str(), &st) == 0) continue;
        if (std::rename(file.c_str(), aside.c_str()) == 0) {
            report(file, "store %s is damaged (%s); set aside as %s, starting empty", file.c_str(), why,
                   aside.c_str());
        } else {
            report(file, "store %s is damaged (%s) and cannot be set aside: %s; starting empty", file.c_str(),
                   why, std::strerror(errno));
        }
        return;
    }
    report(file, "store %s is damaged (%s); starting empty", file.c_str(), why);
}

// Text a strict XML reader (expat, Python's plistlib) takes back unchanged: well-formed UTF-8 of
// the characters XML 1.0 allows, less the carriage return its line-end rule turns into a line
// feed.
bool keepsInXml(const char* text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        unsigned c = *s;
        int more = 0;
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n') return false;
            ++s;
            continue;
        }
        if (c >= 0xc2 && c <= 0xdf) {
            more = 1;
            c &= 0x1f;
        } else if (c >= 0xe0 && c <= 0xef) {
            more = 2;
            c &= 0x0f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            more = 3;
            c &= 0x07;
        } else {
            return false;
        }
        ++s;
        for (int i = 0; i < more; ++i, ++s) {
            if ((*s & 0xc0) != 0x80) return false;  // the NUL at the end fails here too
            c = c << 6 | (*s & 0x3f);
        }
        const unsigned least[] = {0, 0x80, 0x800, 0x10000};
        if (c < least[more] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff) || c == 0xfffe || c == 0xffff)
            return false;
    }
    return true;
}

// A key as a log line can show it: bytes outside printable ASCII as \xNN.
std::string shown(const char* key) {
    std::string out;
    for (const auto* s = reinterpret_cast<const unsigned char*>(key); *s; ++s) {
        if (*s >= 0x20 && *s < 0x7f && *s != '\\') {
            out += char(*s);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", *s);
            out += hex;
        }
    }
    return out;
}

// A dictionary's keys, so that its entries can be replaced or removed while they are walked.
std::vector<std::string> keysOf(plist_t dict) {
    std::vector<std::string> keys;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(dict, &it);
    for (;;) {
        char* key = nullptr;
        plist_t val = nullptr;
        plist_dict_next_item(dict, it, &key, &val);
        if (!val) {
            free(key);
            break;
        }
        keys.emplace_back(key);
        free(key);
    }
    free(it);
    return keys;
}

// A date as libplist writes it in XML. Outside the years 1000-9999 that text is not the four-digit
// year strict readers parse ("1-01-01T00:00:00Z" for the year 1), so such a date is kept as that
// text instead: nullptr for a date that is written well as it is.
plist_t dateAsTextIfNeeded(plist_t date) {
    plist_t one = plist_new_array();
    plist_array_append_item(one, plist_copy(date));
    char* xml = nullptr;
    uint32_t len = 0;
    plist_to_xml(one, &xml, &len);
    plist_free(one);
    if (!xml) return nullptr;
    std::string text(xml, len);
    plist_to_xml_free(xml);
    const size_t from = text.find("<date>"), to = text.find("</date>");
    if (from == std::string::npos || to == std::string::npos || to < from + 6) return nullptr;
    text = text.substr(from + 6, to - from - 6);
    const bool fourDigits = text.size() > 4 && text[4] == '-' &&
                            std::all_of(text.begin(), text.begin() + 4, [](char c) { return c >= '0' && c <= '9'; });
    return fourDigits ? nullptr : plist_new_string(text.c_str());
}

// Makes a kept value writable as XML a strict reader accepts, nothing lost that can be kept: a
// string it could not hold becomes data with the same bytes, a date it could not read becomes
// its text; an entry under a key it could not hold cannot be written at all and is dropped (its
// key added to `dropped`). Returns how many values changed type.
int makeWritable(plist_t node, std::vector<std::string>& dropped) {
    int converted = 0;
    auto fix = [&](plist_t child, auto&& put) {
        if (plist_get_node_type(child) == PLIST_DATE) {
            if (plist_t text = dateAsTextIfNeeded(child)) {
                put(text);
                ++converted;
            }
        } else if (plist_get_node_type(child) == PLIST_STRING) {
            uint64_t n = 0;
            const char* text = plist_get_string_ptr(child, &n);
            if (text && !keepsInXml(text)) {
                put(plist_new_data(text, n));
                ++converted;
            }
        } else {
            converted += makeWritable(child, dropped);
        }
    };
    if (plist_get_node_type(node) == PLIST_ARRAY) {
        for (uint32_t i = 0, n = plist_array_get_size(node); i < n; ++i)
            fix(plist_array_get_item(node, i), [&](plist_t v) { plist_array_set_item(node, v, i); });
    } else if (plist_get_node_type(node) == PLIST_DICT) {
        for (const std::string& key : keysOf(node)) {
            if (!keepsInXml(key.c_str())) {
                plist_dict_remove_item(node, key.c_str());
                dropped.push_back(shown(key.c_str()));
                continue;
            }
            fix(plist_dict_get_item(node, key.c_str()), [&](plist_t v) { plist_dict_set_item(node, key.c_str(), v); });
        }
    }
    return converted;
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

}  // namespace

void KeyValueStore::open(const std::string& file) {
    file_ = file;
    failureLogged_ = false;
    unreadable_ = false;
    values_.clear();
    foreign_.reset();
    removeStaleTemporaries(file);

    std::string data;
    FileProblem problem;
    if (!readRegularFile(file, kMaxFileBytes, data, problem)) {
        // No file yet (or a folder on the way is a file: none can be there): the first flush
        // makes it, or says why it cannot.
        if (problem.kind == FileProblem::Missing) return;
        if (problem.kind == FileProblem::TooLarge) {
            setAside(file, ("larger than " + std::to_string(kMaxFileBytes) + " bytes").c_str());
            return;
        }
        // There is something, but not a file we can read (permissions, an I/O error, a FIFO or
        // a device): what it holds may be a child's whole progress, so it is never replaced by
        // what we have in memory.
        unreadable_ = true;
        report(file, "store %s cannot be read (%s); playing on without it, and it is not written over",
               file.c_str(), problem.text().c_str());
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
    // Whatever was read is written back by the next flush, so it is made writable now.
    std::vector<std::string> dropped;
    const int converted = makeWritable(root, dropped);
    for (const std::string& key : keysOf(root)) {
        plist_t val = plist_dict_get_item(root, key.c_str());
        if (plist_get_node_type(val) == PLIST_BOOLEAN) {
            uint8_t b = 0;
            plist_get_bool_val(val, &b);
            values_[key] = b != 0;
        } else {
            if (!foreign_) foreign_ = std::make_unique<Foreign>();
            plist_dict_set_item(foreign_->dict, key.c_str(), plist_copy(val));
        }
    }
    plist_free(root);
    if (foreign_)
        log("store %s holds values that are not booleans; they are kept as they are", file.c_str());
    if (converted)
        log("store %s: %d value(s) cannot be written back as they are (text with bytes a property "
            "list's text cannot hold, dates outside the years 1000-9999); they are kept as data or text",
            file.c_str(), converted);
    if (!dropped.empty()) {
        std::string keys;
        for (const std::string& k : dropped) keys += (keys.empty() ? "\"" : ", \"") + k + "\"";
        report(file, "store %s: values under keys a property list cannot hold are dropped: %s", file.c_str(),
               keys.c_str());
    }
}

bool KeyValueStore::hasKey(const std::string& key) const {
    return values_.count(key) || (foreign_ && plist_dict_get_item(foreign_->dict, key.c_str()));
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

    // A crash at any point leaves either the old file or the new one, whole.
    FileProblem problem;
    const bool ok = replaceFile(file_, xml, len, problem);
    plist_to_xml_free(xml);
    if (!ok) {
        // Every flush fails the same way in an unwritable folder: say it once, until saving
        // works again.
        if (!failureLogged_)
            report(file_, "store %s not saved (%s): %s", file_.c_str(), problem.step, problem.text().c_str());
        failureLogged_ = true;
        return false;
    }
    failureLogged_ = false;
    syncWritablePath();
    return true;
}

}  // namespace engine
