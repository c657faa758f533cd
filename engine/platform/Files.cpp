/*
 * Turns POSIX calls into whole-file reads and replacements that report failure through a
 * FileProblem rather than by exception. Both readers go through openRegularFile, so the type check
 * happens once, on the descriptor they then use. Replacing runs open, write, sync, close and
 * rename in that order, and the first step to fail is the one reported. No state is kept between
 * calls.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::string FileProblem::text() const {
    switch (kind) {
        case None:
            return {};
        case NotRegular:
            return "not a regular file";
        case TooLarge:
            return "too large";
        case Missing:
        case Failed:
            break;
    }
    // An error of 0 would read as "Success", so it is shown as an I/O error instead.
    return std::strerror(error ? error : EIO);
}

int openRegularFile(const std::string& path, FileProblem& problem) {
    problem = {};
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        problem.error = errno;
        // KeyValueStore::open takes Missing as a first launch, whose flush may create the file,
        // and Failed as a file it must not write over. Another errno counted as Missing here would
        // let a flush replace a store that merely could not be read.
        problem.kind = errno == ENOENT || errno == ENOTDIR ? FileProblem::Missing : FileProblem::Failed;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem.error = errno;
        problem.kind = FileProblem::NotRegular;
        ::close(fd);
        return -1;
    }
    // A regular file never blocks anyway; reads that follow expect the usual behaviour.
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::FILE* openRegularStream(const std::string& path, FileProblem& problem) {
    int fd = openRegularFile(path, problem);
    if (fd < 0) return nullptr;
    // On success the stream owns the descriptor and fclose closes it; on failure it is still ours
    // to close, after errno is saved.
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        problem.kind = FileProblem::Failed;
        problem.error = errno;
        ::close(fd);
    }
    return f;
}

bool readRegularFile(const std::string& path, size_t maxBytes, std::string& data, FileProblem& problem) {
    data.clear();
    int fd = openRegularFile(path, problem);
    if (fd < 0) return false;
    struct stat st {};
    // The limit is inclusive: a file of exactly maxBytes passes. If fstat fails, st_size stays 0
    // and the check in the loop does the work alone.
    if (::fstat(fd, &st) == 0 && size_t(st.st_size) > maxBytes) {
        ::close(fd);
        problem.kind = FileProblem::TooLarge;
        return false;
    }
    data.reserve(size_t(st.st_size));
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem.kind = FileProblem::Failed;
            problem.error = errno;
            break;
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (data.size() + size_t(n) > maxBytes) {
            problem.kind = FileProblem::TooLarge;
            break;
        }
        data.append(buf, size_t(n));
    }
    ::close(fd);
    // A read that fails halfway leaves data empty, never a partial file.
    if (problem) data.clear();
    return !problem;
}

namespace {

// "a/b" gives "a", "b" gives "." and "/b" gives "/".
std::string folderOf(const std::string& path) {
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
        if (w == 0) {  // no progress and no error: treat as a full disk rather than spin
            errno = ENOSPC;
            return false;
        }
        // A write may take only part: if 4096 of 10000 bytes go out, the next round sends the
        // remaining 5904.
        data += w;
        n -= size_t(w);
    }
    return true;
}

}  // namespace

bool replaceFile(const std::string& path, const void* data, size_t size, FileProblem& problem) {
    problem = {};
    // In the same folder, hence normally on the same file system, which rename needs.
    const std::string tmp = path + ".tmp-" + std::to_string(::getpid());
    const char* step = "open";
    bool ok = false;
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    int err = errno;
    if (fd >= 0) {
        step = "write";
        if (writeAll(fd, static_cast<const char*>(data), size)) {
            step = "sync";
            if (::fsync(fd) == 0) ok = true;
        }
        // Saved before close, which may change errno.
        err = errno;
        // close() is where some file systems (NFS) report a write that did not make it.
        if (::close(fd) != 0 && ok) {
            err = errno;
            step = "close";
            ok = false;
        }
    }
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        err = errno;
        step = "rename";
        ok = false;
    }
    if (!ok) {
        // If the open failed, whatever has that name was not made by this call and stays.
        if (fd >= 0) ::unlink(tmp.c_str());
        problem.kind = FileProblem::Failed;
        problem.error = err;
        problem.step = step;
        return false;
    }
    // The rename lives in the folder: sync it too, so the new file survives a power cut.
    int dfd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace engine
