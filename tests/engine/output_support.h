#pragma once
// Small helpers shared by the output-layer tests: a scratch folder, a log catcher and a sound file.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <fcntl.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace output_test {

// A short 16-bit mono sine wave, 22050 samples a second.
inline void writeWav(const std::string& path, int samples) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + uint32_t(samples) * 2);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(uint32_t(samples) * 2);
    for (int i = 0; i < samples; ++i) u16(uint16_t(int16_t(8000 * std::sin(i * 0.1))));
}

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

// A binary property list ("bplist00") of `depth` arrays, each holding `fanout` references to
// the next, the last holding `true`: with fanout 1 a deep chain, with more a tree that expands
// to fanout^depth values from a few hundred bytes.
inline std::string binaryChain(int depth, int fanout) {
    const int objects = depth + 1;
    std::string out = "bplist00";
    auto bigEndian = [&](uint64_t v, int bytes) {
        for (int b = bytes - 1; b >= 0; --b) out += char((v >> (8 * b)) & 0xff);
    };
    std::vector<uint64_t> offsets;
    for (int i = 0; i < depth; ++i) {
        offsets.push_back(out.size());
        if (fanout < 15) {
            out += char(0xa0 | fanout);
        } else {
            out += char(0xaf);
            out += char(0x12);
            bigEndian(uint64_t(fanout), 4);
        }
        for (int k = 0; k < fanout; ++k) bigEndian(uint64_t(i + 1), 4);
    }
    offsets.push_back(out.size());
    out += char(0x09);  // true
    const uint64_t table = out.size();
    for (uint64_t o : offsets) bigEndian(o, 8);
    out += std::string(6, '\0');
    out += char(8);  // offset size
    out += char(4);  // reference size
    bigEndian(uint64_t(objects), 8);
    bigEndian(0, 8);  // the top object
    bigEndian(table, 8);
    return out;
}

// A binary property list holding one dictionary: `key` -> true.
inline std::string binaryWithKey(const std::string& key) {
    std::string out = "bplist00";
    std::vector<uint64_t> offsets;
    offsets.push_back(out.size());
    out += "\xd1\x01\x02";  // a dictionary of one: key object 1, value object 2
    offsets.push_back(out.size());
    out += char(0x50 | int(key.size()));  // ASCII text (fewer than 15 characters)
    out += key;
    offsets.push_back(out.size());
    out += char(0x09);
    const uint64_t table = out.size();
    for (uint64_t o : offsets) out += char(o);
    out += std::string(6, '\0');
    out += char(1);  // offset size
    out += char(1);  // reference size
    for (uint64_t v : {uint64_t(3), uint64_t(0), table})
        for (int b = 7; b >= 0; --b) out += char((v >> (8 * b)) & 0xff);
    return out;
}

// A black-and-white PNG (one bit a pixel, so even a huge one is small) of w x h pixels;
// `whole` false cuts it off after the first bytes of pixel data, as a header that lies would.
inline std::string pngOfSize(uint32_t w, uint32_t h, bool whole = true) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    auto be32 = [](std::string& to, uint32_t v) {
        for (int b = 3; b >= 0; --b) to += char((v >> (8 * b)) & 0xff);
    };
    auto chunk = [&](const char* type, const std::string& data) {
        be32(out, uint32_t(data.size()));
        std::string body = std::string(type, 4) + data;
        out += body;
        be32(out, uint32_t(::crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    };
    std::string ihdr;
    be32(ihdr, w);
    be32(ihdr, h);
    ihdr += std::string("\x01\x00\x00\x00\x00", 5);  // 1 bit, grey, deflate, no filter, no interlace
    chunk("IHDR", ihdr);
    const size_t row = 1 + (size_t(w) + 7) / 8;
    const size_t rows = whole ? h : std::min<size_t>(h, 64);
    std::string raw(row * rows, '\0');
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::string packed(packedSize, '\0');
    ::compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                uLong(raw.size()), 9);
    packed.resize(whole ? packedSize : std::min<size_t>(packedSize, 32));
    chunk("IDAT", packed);
    if (whole) chunk("IEND", "");
    return out;
}

// A FIFO at `path`. Opening one to read waits for a writer, so a reader that does not check what
// it opens would hang the test: after `patience` a writer comes and goes, the reader sees an
// empty file, and the test fails on the time it took instead.
class Fifo {
  public:
    explicit Fifo(std::string path, std::chrono::milliseconds patience = std::chrono::milliseconds(3000))
        : path_(std::move(path)) {
        ok_ = ::mkfifo(path_.c_str(), 0644) == 0;
        watchdog_ = std::thread([this, patience] {
            const auto until = std::chrono::steady_clock::now() + patience;
            while (!stop_) {
                if (std::chrono::steady_clock::now() >= until) {
                    int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0) ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~Fifo() {
        stop_ = true;
        watchdog_.join();
    }
    bool ok() const { return ok_; }

  private:
    std::string path_;
    bool ok_ = false;
    std::atomic<bool> stop_{false};
    std::thread watchdog_;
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
