#pragma once
// What the fuzz targets share: a scratch folder of their own (in memory where there is one) and
// quiet logging (a log line per input would swamp the fuzzer's output).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace fuzz_support {

inline std::string scratchFolder(const char* name) {
    struct stat st {};
    std::string base = ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
    std::string tmpl = base + "/brimbel-fuzz-" + name + "-XXXXXX";
    if (!::mkdtemp(tmpl.data())) std::abort();
    // The engine's log has no sinks here, so lines cost nothing and print nothing.
    return tmpl;
}

inline void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    while (size > 0) {
        ssize_t w = ::write(fd, data, size);
        if (w <= 0) std::abort();
        data += w;
        size -= size_t(w);
    }
    ::close(fd);
}

// Removes every file in `dir` (the fuzz targets make no sub-folders).
inline void emptyFolder(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") ::unlink((dir + "/" + n).c_str());
    }
    ::closedir(d);
}

}  // namespace fuzz_support
