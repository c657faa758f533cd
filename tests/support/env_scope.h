/*
 * Remembers each variable's earlier value, or that it had none, before changing it; the destructor
 * puts these back.
 */
#pragma once
// Sets (or unsets) environment variables for one scope, for the test and the programs it starts.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class EnvScope {
  public:
    EnvScope() = default;
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;
    void set(const char* name, std::optional<std::string> value) {
        const char* old = std::getenv(name);
        // Copied before the change, because setenv may invalidate the pointer getenv gave.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvScope() {
        // Newest first, so a name set twice ends at the value it had before the first set.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
