#include "engine/render/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/render/PictureDecode.h"
#include "engine/render/SdlRenderTarget.h"

namespace engine {

SDL_Surface* decodePictureFile(const std::string& path, std::string& error) {
    bool rgba = false;
    SDL_Surface* s = loadPicture(path, &error, &rgba);
    if (!s) return nullptr;
    if (s->w <= 0 || s->h <= 0) {
        error = "empty picture";
        SDL_FreeSurface(s);
        return nullptr;
    }
    if (rgba) return s;
    // Converted even when it may be RGBA already: a surface's format is an object SDL shares
    // between surfaces and guards with a lock of its own, so this code never reads it on a
    // worker, and the copy is the worker's, not the game thread's, time.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!converted) error = SDL_GetError();
    return converted;
}

bool readPngSize(const std::string& path, int& width, int& height) {
    // Checked as every picture read is: a FIFO in its place must not block the game thread.
    FileProblem problem;
    const int fd = openRegularFile(path, problem);
    if (fd < 0) return false;
    uint8_t h[24];
    size_t got = 0;
    while (got < sizeof h) {
        const ssize_t r = ::read(fd, h + got, sizeof h - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += size_t(r);
    }
    ::close(fd);
    PictureHeader header;
    if (!readPictureHeader(h, got, header, nullptr) || std::strcmp(header.format, "PNG") != 0) return false;
    // A size past the decoder's limits is refused by the decode itself, with its reason.
    if (header.width > kMaxPictureSide || header.height > kMaxPictureSide ||
        int64_t(header.width) * header.height > kMaxPicturePixels)
        return false;
    width = header.width;
    height = header.height;
    return true;
}

// ---- jobs ----

PictureJob::~PictureJob() {
    if (surface_) SDL_FreeSurface(surface_);
}

SDL_Surface* PictureJob::takeSurface() {
    SDL_Surface* s = surface_;
    surface_ = nullptr;
    return s;
}

void PictureJob::run() {
    surface_ = decodePictureFile(path(), error_);
}

PngWriteJob::PngWriteJob(std::string path, std::vector<uint8_t> pixels, int width, int height, Pixels kind)
    : PictureJob(std::move(path)), rgba_(std::move(pixels)), width_(width), height_(height), kind_(kind) {}

void PngWriteJob::run() {
    if (kind_ == Pixels::PremultipliedArgb) premultipliedArgbToRgba(rgba_);
    ok_ = writeRgbaPngFile(path(), rgba_.data(), width_, height_, error_);
    // The pixels are written: they need not wait for the game thread to drop the job.
    rgba_ = {};
}

// ---- the workers ----

PictureDecoder& PictureDecoder::instance() {
    static PictureDecoder decoder;
    return decoder;
}

PictureDecoder::PictureDecoder() {
#if defined(__GLIBC__)
    // Decoded pictures are large and come and go with the scenes. glibc would serve them from
    // each worker's own heap once a few had been freed (its mmap threshold rises as they are),
    // and a freed picture's memory then stays with the process; mapped on their own, they go
    // back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    // SDL_image sets up its PNG support on first use, which is not safe from several threads at
    // once: do it here, on the thread that makes the decoder, before any worker runs.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    const unsigned n = pictureDecodeWorkers();
    for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { work(); });
}

PictureDecoder::~PictureDecoder() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

std::shared_ptr<PictureJob> PictureDecoder::submit(std::string path, bool urgent) {
    auto job = std::make_shared<PictureJob>(std::move(path));
    enqueue(job, urgent);
    return job;
}

void PictureDecoder::submit(std::shared_ptr<PictureJob> job) {
    enqueue(std::move(job), true);
}

void PictureDecoder::enqueue(std::shared_ptr<PictureJob> job, bool urgent) {
    {
        std::lock_guard lock(mutex_);
        if (urgent)
            queue_.push_front(std::move(job));
        else
            queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void PictureDecoder::hurry(const std::shared_ptr<PictureJob>& job) {
    std::lock_guard lock(mutex_);
    auto it = std::find(queue_.begin(), queue_.end(), job);
    if (it == queue_.end() || it == queue_.begin()) return;
    queue_.erase(it);
    queue_.push_front(job);
}

void PictureDecoder::cancel(const std::shared_ptr<PictureJob>& job) {
    std::lock_guard lock(mutex_);
    auto it = std::find(queue_.begin(), queue_.end(), job);
    if (it != queue_.end()) queue_.erase(it);
}

void PictureDecoder::complete(PictureJob& job) {
    {
        std::lock_guard lock(mutex_);
        job.state_.store(PictureJob::State::Done, std::memory_order_release);
        --running_;
    }
    done_.notify_all();
}

void PictureDecoder::work() {
    for (;;) {
        std::shared_ptr<PictureJob> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || (!paused_ && !queue_.empty()); });
            if (stop_) {
                // SDL keeps an error message per thread; one it did not start must free its own.
                SDL_TLSCleanup();
                return;
            }
            job = takeNext();
        }
        job->run();
        complete(*job);
    }
}

std::shared_ptr<PictureJob> PictureDecoder::takeNext() {
    std::shared_ptr<PictureJob> job = std::move(queue_.front());
    queue_.pop_front();
    job->state_.store(PictureJob::State::Running, std::memory_order_relaxed);
    ++running_;
    return job;
}

void PictureDecoder::finish(PictureJob& job) {
    std::unique_lock lock(mutex_);
    if (job.state_.load(std::memory_order_relaxed) == PictureJob::State::Queued) {
        // Not started: take it off the queue (a cancelled job is off it already) and run it here.
        auto it = std::find_if(queue_.begin(), queue_.end(), [&](const auto& q) { return q.get() == &job; });
        if (it != queue_.end()) queue_.erase(it);
        job.state_.store(PictureJob::State::Running, std::memory_order_relaxed);
        ++running_;
        lock.unlock();
        job.run();
        complete(job);
        return;
    }
    done_.wait(lock, [&] { return job.state_.load(std::memory_order_relaxed) == PictureJob::State::Done; });
}

size_t PictureDecoder::runQueued(double seconds) {
    size_t ran = 0;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    for (;;) {
        std::shared_ptr<PictureJob> job;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty() || paused_) break;
            job = takeNext();
        }
        job->run();
        complete(*job);
        ++ran;
        if (double(SDL_GetPerformanceCounter() - start) / double(freq) >= seconds) break;
    }
    return ran;
}

void PictureDecoder::setPaused(bool paused) {
    {
        std::lock_guard lock(mutex_);
        paused_ = paused;
    }
    wake_.notify_all();
}

size_t PictureDecoder::outstanding() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + running_;
}

}  // namespace engine
