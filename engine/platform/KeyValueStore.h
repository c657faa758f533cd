#pragma once
// Small persistent key-value store (booleans), a property-list file in the writable folder.
// A flush replaces the file atomically; a damaged file is set aside, logged and reads as empty.
#include <map>
#include <string>

namespace engine {

class KeyValueStore {
public:
    static KeyValueStore& instance();
    // Loads from `file` (created on the first flush).
    void open(const std::string& file);
    const std::string& file() const { return file_; }

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    void setBoolForKey(const std::string& key, bool value);
    // False when the file cannot be written; one log line until a flush succeeds again.
    bool flush();
    const std::map<std::string, bool>& all() const { return values_; }
    void clearInMemory() { values_.clear(); }

private:
    std::string file_;
    std::map<std::string, bool> values_;
    bool failureLogged_ = false;
};

}  // namespace engine
