#pragma once
// What the fuzz targets share: a scratch folder of their own (in memory where there is one),
// removed when the run ends.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>


namespace fuzz_support {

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

inline std::string scratchFolder(const char* name) {
    struct stat st {};
    std::string base = ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
    std::string tmpl = base + "/brimbel-fuzz-" + name + "-XXXXXX";
    if (!::mkdtemp(tmpl.data())) std::abort();
    static std::vector<std::string> made;
    if (made.empty()) std::atexit([] {
        for (const std::string& dir : made) {
            emptyFolder(dir);
            ::rmdir(dir.c_str());
        }
    });
    made.push_back(tmpl);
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

}  // namespace fuzz_support
