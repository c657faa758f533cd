#pragma once
// Small persistent key-value store (booleans), a property-list file in the writable folder.
// A flush replaces the file atomically; a damaged file is set aside, logged and reads as empty.
// Only a missing file is a first launch: one that is there but cannot be read is never written
// over (the game plays on from memory); neither is anything that is not a regular file. Values
// that are not booleans are kept as they are, as far as a well-formed property list can hold
// them (text with bytes it cannot is kept as data).
#include <map>
#include <memory>
#include <string>

namespace engine {

class KeyValueStore {
public:
    // Far above what the game writes (a few hundred bytes); the store is refused beyond these.
    static constexpr size_t kMaxFileBytes = 64u << 10;
    static constexpr int kMaxDepth = 32;

    static KeyValueStore& instance();
    ~KeyValueStore();
    // Loads from `file` (created on the first flush).
    void open(const std::string& file);
    const std::string& file() const { return file_; }

    // The key holds a value of any type (a boolean, or one kept from the file).
    bool hasKey(const std::string& key) const;
    bool isBool(const std::string& key) const { return values_.count(key) != 0; }
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    void setBoolForKey(const std::string& key, bool value);
    // Whole numbers from 0 (a negative one is kept as 0), beside the booleans: all() lists only
    // the booleans, and a key holds one kind at a time.
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    void setIntegerForKey(const std::string& key, int value);
    // False when the file cannot be written (one log line until a flush succeeds again), or
    // must not be: it could not be read (said once, by open).
    bool flush();
    const std::map<std::string, bool>& all() const { return values_; }
    void clearInMemory() { values_.clear(); }
    // The file exists but could not be read: flushes leave it alone.
    bool isReadOnly() const { return unreadable_; }

private:
    std::string file_;
    std::map<std::string, bool> values_;
    struct Foreign;  // the file's other values, written back untouched
    std::unique_ptr<Foreign> foreign_;
    bool unreadable_ = false;
    bool failureLogged_ = false;
};

}  // namespace engine
