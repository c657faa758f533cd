#pragma once
// The game's own reads and writes of whole files: the store, the photo, pictures, particle
// files, sounds, a script's dumps and shots.
//
// Reading: only regular files are read. A FIFO, a device or a socket (or a link to one) in place
// of a file would block open() or read() for ever, so a file is opened without blocking, its type
// checked on the descriptor itself, and only then read.
//
// Writing: a file is replaced whole or not at all. The bytes go to a temporary beside it, every
// write is checked, the temporary is synced, and only then renamed over the old file (and the
// folder synced): a full disk or an I/O error leaves the old file as it was and no temporary.
#include <cstddef>
#include <cstdio>
#include <string>

namespace engine {

struct FileProblem {
    enum Kind { None, Missing, NotRegular, TooLarge, Failed };
    Kind kind = None;
    int error = 0;             // errno, for Missing and Failed
    const char* step = "";     // what failed in a write: "open", "write", "sync", "close", "rename"
    // "not a regular file", "larger than N bytes", "No such file or directory", ...
    std::string text() const;
    explicit operator bool() const { return kind != None; }
};

// A descriptor open for reading (the caller closes it), or -1 with `problem` set. Missing
// covers a folder on the way that is a file (ENOTDIR) too.
int openRegularFile(const std::string& path, FileProblem& problem);
// The same as a stdio stream (closed by the caller), for libraries that read from one.
std::FILE* openRegularStream(const std::string& path, FileProblem& problem);

// The whole file into `data`; more than maxBytes is TooLarge (nothing past it is read).
bool readRegularFile(const std::string& path, size_t maxBytes, std::string& data, FileProblem& problem);

// Replaces `path` with `data` as described above. The temporary is "<path>.tmp-<pid>", which
// removeStaleTemporaries (Paths.h) clears if the process dies in the middle.
bool replaceFile(const std::string& path, const void* data, size_t size, FileProblem& problem);

}  // namespace engine
