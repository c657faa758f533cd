#include "engine/render/PictureFile.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/render/PictureDecode.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// What a file was when it was asked ahead: a decode of anything else is not its picture.
struct FileStamp {
    std::filesystem::file_time_type written{};
    uintmax_t size = 0;
    bool operator==(const FileStamp&) const = default;
};

bool stampOf(const std::string& path, FileStamp& stamp) {
    std::error_code e1, e2;
    stamp.written = std::filesystem::last_write_time(path, e1);
    stamp.size = std::filesystem::file_size(path, e2);
    return !e1 && !e2;
}

struct Ahead {
    std::string path;
    FileStamp stamp;
    std::shared_ptr<PictureJob> job;
};

// Game thread only.
Ahead& ahead() {
    static Ahead a;
    return a;
}

// The pixels decoded ahead for `path`, if they are still the file's; nullptr otherwise.
SDL_Surface* takeAhead(const std::string& path, std::string& why) {
    Ahead& a = ahead();
    if (!a.job || a.path != path) return nullptr;
    std::shared_ptr<PictureJob> job = std::move(a.job);
    const FileStamp then = a.stamp;
    a = {};
    FileStamp now;
    if (!stampOf(path, now) || !(now == then)) {
        PictureDecoder::instance().cancel(job);
        return nullptr;
    }
    PictureDecoder::instance().finish(*job);
    SDL_Surface* s = job->takeSurface();
    if (!s) why = job->error();
    return s;
}

}  // namespace

void preloadPictureFile(const std::string& path) {
    Ahead& a = ahead();
    if (a.job) PictureDecoder::instance().cancel(a.job);
    a = {};
    FileStamp stamp;
    if (!stampOf(path, stamp)) return;  // nothing there: loadPictureFile will say so
    a = {path, stamp, PictureDecoder::instance().submit(path, false)};
}

Texture* loadPictureFile(const std::string& path) {
    std::string why;
    SDL_Surface* surface = takeAhead(path, why);
    if (!surface && why.empty()) surface = loadPicture(path, &why);
    if (!surface) {
        report(path, "cannot load picture file \"%s\": %s", path.c_str(), why.c_str());
        return nullptr;
    }
    Texture* texture = Texture::createFromSurface(surface, path);
    if (!texture) report(path, "cannot load picture file \"%s\": %s", path.c_str(), SDL_GetError());
    return texture;
}

}  // namespace engine
