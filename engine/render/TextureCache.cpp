/*
 * Maps file names to textures and holds one reference to each. preload() files decode jobs in
 * ahead_; addImage() takes such a job over, starts one, or decodes on the spot, and
 * collectFinished() brings finished pixels in. A name sits in cache_ or in ahead_, not in both.
 * pending_ only borrows its pointers, so a texture has to leave that list before the cache's
 * reference is released. Pictures dropped by releaseBehind() wait in leaving_ until freeLeaving()
 * releases them.
 */
#include "engine/render/TextureCache.h"

#include <SDL.h>

#include <chrono>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/Texture.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

void TextureCache::setSearchPath(std::string assetsDir) {
    dir_ = std::move(assetsDir);
}

namespace {
// Pictures are named by bare file name; anything that could walk out of the assets folder is
// refused rather than opened.
bool safeName(const std::string& n) {
    if (n.empty() || n[0] == '/' || n.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // The test runs on whole parts between slashes: "ui/../a.png" yields "ui", then "..", and is
    // refused, while "a..b.png" is one part and passes.
    while (start <= n.size()) {
        size_t end = n.find('/', start);
        if (end == std::string::npos) end = n.size();
        if (n.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}
}  // namespace

std::string TextureCache::pathOf(const std::string& fileName) const {
    return dir_.empty() ? fileName : dir_ + "/" + fileName;
}

Texture* TextureCache::addImage(const std::string& fileName) {
    if (auto it = cache_.find(fileName); it != cache_.end()) return it->second;
    Texture* tex = nullptr;
    if (!safeName(fileName)) {
        report(fileName, "cannot load picture \"%s\": not a file name in the assets folder", fileName.c_str());
    } else {
        std::shared_ptr<PictureJob> job;
        if (auto a = ahead_.find(fileName); a != ahead_.end()) {
            job = std::move(a->second);
            // The entry's pointer was just moved away, and collectFinished() would dereference the
            // empty one left behind.
            ahead_.erase(a);
        } else {
            unplanned_.push_back(fileName);
        }
        const std::string path = pathOf(fileName);
        int w = 0, h = 0;
        if (job && job->done()) {
            if (SDL_Surface* s = job->takeSurface()) tex = Texture::createFromFile(s, fileName, path);
        } else if ((job || workers_) && readPngSize(path, w, h)) {
            // The size from the header lays the scene out now; the pixels follow from a worker.
            if (job)
                PictureDecoder::instance().hurry(job);
            else
                job = PictureDecoder::instance().submit(path, true);
            tex = Texture::createPending(fileName, path, w, h, std::move(job));
            pending_.push_back(tex);
        } else if (job) {
            PictureDecoder::instance().cancel(job);
        }
        // Whatever is left is decoded here, the slow way, which also names what is wrong.
        if (!tex) tex = decodeHere(fileName);
    }
    // The placeholder is cached under the name too, so a missing file is reported once.
    if (!tex) tex = Texture::createPlaceholder(fileName);
    // The reference the factory returned becomes the cache's own. Callers get a bare pointer and
    // must retain the texture to keep it past a release.
    cache_[fileName] = tex;
    return tex;
}

Texture* TextureCache::decodeHere(const std::string& fileName) {
    const std::string path = pathOf(fileName);
    std::string error;
    SDL_Surface* s = decodePictureFile(path, error);
    Texture* tex = s ? Texture::createFromFile(s, fileName, path) : nullptr;
    if (s && !tex) error = SDL_GetError();
    if (!tex) report(path, "cannot load picture \"%s\" (%s): %s", fileName.c_str(), path.c_str(), error.c_str());
    return tex;
}

Texture* TextureCache::getIfLoaded(const std::string& fileName) const {
    auto it = cache_.find(fileName);
    return it == cache_.end() ? nullptr : it->second;
}

void TextureCache::preload(const std::vector<std::string>& fileNames) {
    for (const std::string& name : fileNames) {
        // Noted before the checks below, so a picture already in the cache is also kept through
        // the next releaseBehind().
        keepOnce_.insert(name);
        if (!workers_ || cache_.count(name) || ahead_.count(name) || !safeName(name)) continue;
        ahead_[name] = PictureDecoder::instance().submit(pathOf(name), false);
    }
}

void TextureCache::collectFinished() {
    std::erase_if(pending_, [](Texture* t) { return t->collect(); });
    for (auto it = ahead_.begin(); it != ahead_.end();) {
        SDL_Surface* s = it->second->done() ? it->second->takeSurface() : nullptr;
        if (!s) {
            // A failed decode stays asked for: addImage names the fault when the picture is used.
            ++it;
            continue;
        }
        // Only the cache holds this texture so far, so the next releaseBehind() drops it unless
        // its name is in keepOnce_ or the keep list.
        cache_[it->first] = Texture::createFromFile(s, it->first, it->second->path());
        it = ahead_.erase(it);
    }
}

// Only asks, and takes nothing in. A failed decode counts as ready, and so does a name in neither
// map, since nothing is under way for it.
bool TextureCache::ready(const std::vector<std::string>& fileNames) const {
    for (const Texture* t : pending_)
        if (!t->isReady()) return false;
    for (const std::string& name : fileNames) {
        if (auto it = ahead_.find(name); it != ahead_.end() && !it->second->done()) return false;
        if (auto it = cache_.find(name); it != cache_.end() && !it->second->isReady()) return false;
    }
    return true;
}

void TextureCache::forgetPending(Texture* t) {
    std::erase(pending_, t);
}

void TextureCache::releaseBehind(const std::vector<std::string>& keep) {
    std::unordered_set<std::string> kept(keep.begin(), keep.end());
    kept.merge(keepOnce_);
    // merge() leaves behind the names that kept already had; uncleared, they would be protected a
    // second time at the next release.
    keepOnce_.clear();
    std::vector<Texture*> unused;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second->referenceCount() == 1 && !kept.count(it->first)) {
            unused.push_back(it->second);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = ahead_.begin(); it != ahead_.end();) {
        if (kept.count(it->first)) {
            ++it;
            continue;
        }
        PictureDecoder::instance().cancel(it->second);
        it = ahead_.erase(it);
    }
    for (Texture* t : unused) {
        // Otherwise collectFinished() would call collect() on a texture freeLeaving() has already
        // freed. While it waits there, asking for its name again makes a new texture.
        forgetPending(t);
        leaving_.push_back(t);
    }
}

void TextureCache::freeLeaving(double budgetSeconds) {
    if (leaving_.empty()) return;  // most frames: no clock read
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(budgetSeconds));
    while (!leaving_.empty()) {
        leaving_.back()->release();
        leaving_.pop_back();
        // Checked after a release, so one goes even with a budget of 0. With 0.002 and releases of
        // 0.0015 each, two go: 0.0015 is under the budget, 0.003 past it.
        if (Clock::now() >= until) break;
    }
}

void TextureCache::removeAllTextures() {
    // The map is emptied before any release, since a dying texture notifies listeners, and a
    // lookup from one must not find a freed pointer.
    auto old = std::move(cache_);
    cache_.clear();
    for (auto& [name, job] : ahead_) PictureDecoder::instance().cancel(job);
    ahead_.clear();
    keepOnce_.clear();
    pending_.clear();
    for (auto& [name, tex] : old) tex->release();
    for (Texture* t : std::exchange(leaving_, {})) t->release();
}

// Unlike releaseBehind(), this releases at once, ignores keepOnce_ and leaves the jobs in ahead_
// alone.
void TextureCache::removeUnusedTextures() {
    std::vector<Texture*> unused;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second->referenceCount() == 1) {
            unused.push_back(it->second);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
    for (Texture* t : unused) {
        forgetPending(t);
        t->release();
    }
}

}  // namespace engine
