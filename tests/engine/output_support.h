#pragma once
// Small helpers shared by the output-layer tests: a scratch folder and a log catcher.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace output_test {

// A fresh folder under /tmp, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        char tmpl[] = "/tmp/brimbel-output-XXXXXX";
        const char* d = ::mkdtemp(tmpl);
        path_ = d ? d : "/tmp";
    }
    ~TempDir() { removeTree(path_); }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::vector<std::string> list() const {
        std::vector<std::string> out;
        if (DIR* d = ::opendir(path_.c_str())) {
            while (dirent* e = ::readdir(d)) {
                std::string n = e->d_name;
                if (n != "." && n != "..") out.push_back(n);
            }
            ::closedir(d);
        }
        return out;
    }
    static void removeTree(const std::string& p) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0) return;
        if (S_ISDIR(st.st_mode)) {
            ::chmod(p.c_str(), 0700);
            if (DIR* d = ::opendir(p.c_str())) {
                while (dirent* e = ::readdir(d)) {
                    std::string n = e->d_name;
                    if (n != "." && n != "..") removeTree(p + "/" + n);
                }
                ::closedir(d);
            }
            ::rmdir(p.c_str());
        } else {
            ::unlink(p.c_str());
        }
    }

  private:
    std::string path_;
};

// Collects every log line written while it lives.
class LogCatcher {
  public:
    LogCatcher() {
        id_ = engine::addLogSink(
            [this](const std::string&, const std::string& line) { lines.push_back(line); });
    }
    ~LogCatcher() { engine::removeLogSink(id_); }
    size_t countContaining(const std::string& text) const {
        size_t n = 0;
        for (auto& l : lines)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
    std::vector<std::string> lines;

  private:
    int id_;
};

}  // namespace output_test
