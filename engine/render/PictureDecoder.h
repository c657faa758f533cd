#pragma once
// Decodes picture files on worker threads (or, where the platform has none, between frames on
// the game thread: runQueued), so a scene's pictures are ready before it shows
// without the game thread spending its frames in PNG decoding. Nothing here touches a Texture or
// the cache: a job carries a path in and an RGBA surface out, and only the game thread takes the
// surface, once the job is done. Urgent jobs (a picture a scene being built asked for) go before
// the ones asked ahead of time. The same workers write the dish photo (PngWriteJob), so its
// compression never holds up a frame either.
#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace engine {

// RGBA32 pixels of a picture file (decoded by PictureDecode.h, which checks the header first),
// or nullptr with `error` saying why. Safe on any thread.
SDL_Surface* decodePictureFile(const std::string& path, std::string& error);
// Width and height from a PNG file's header, without decoding it; false when the file is
// missing, is not a PNG or is larger than the decoder takes (the caller then decodes it the
// slow way, for its error message).
bool readPngSize(const std::string& path, int& width, int& height);

class PictureJob {
  public:
    explicit PictureJob(std::string path) : path_(std::move(path)) {}
    virtual ~PictureJob();
    PictureJob(const PictureJob&) = delete;
    PictureJob& operator=(const PictureJob&) = delete;

    const std::string& path() const { return path_; }
    bool done() const { return state_.load(std::memory_order_acquire) == State::Done; }
    // Game thread, once done(): the pixels (the caller owns them) or nullptr and why.
    SDL_Surface* takeSurface();
    const std::string& error() const { return error_; }

  protected:
    // Runs on a worker (or on the thread that finishes the job): decodes path().
    virtual void run();
    // Written by whoever runs the job before it is done, read only after.
    std::string error_;

  private:
    friend class PictureDecoder;
    enum class State { Queued, Running, Done };

    const std::string path_;
    std::atomic<State> state_{State::Queued};
    SDL_Surface* surface_ = nullptr;  // as error_
};

// RGBA pixels (rows top to bottom) written to path() as PNG, the way writeRgbaPng writes them
// (a temporary file renamed into place). Once done, ok() says whether the file is in place and
// error() holds the line to log when it is not; nothing is logged from the worker.
class PngWriteJob : public PictureJob {
  public:
    // RGBA bytes, or a drawing's read-back turned into them on the worker.
    enum class Pixels { Rgba, PremultipliedArgb };
    PngWriteJob(std::string path, std::vector<uint8_t> pixels, int width, int height, Pixels kind = Pixels::Rgba);
    bool ok() const { return ok_; }

  private:
    void run() override;

    std::vector<uint8_t> rgba_;
    int width_, height_;
    Pixels kind_;
    bool ok_ = false;  // as error_
};

class PictureDecoder {
  public:
    static PictureDecoder& instance();
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // A decode of `path`.
    std::shared_ptr<PictureJob> submit(std::string path, bool urgent);
    // Any job (a PngWriteJob), at the front of the queue like an urgent decode.
    void submit(std::shared_ptr<PictureJob> job);
    // Moves a queued job to the front (a picture asked ahead is now wanted by a scene).
    void hurry(const std::shared_ptr<PictureJob>& job);
    // Drops a job nobody wants any more, if no worker has started it.
    void cancel(const std::shared_ptr<PictureJob>& job);
    // Returns once the job is done: runs it on the calling thread if no worker has taken it
    // yet, else waits for the worker.
    void finish(PictureJob& job);
    // Runs queued jobs on the calling thread, most urgent first, until none is left or `seconds`
    // are spent (one job at least, while any is queued): a platform without workers calls it
    // between frames. Returns how many ran.
    size_t runQueued(double seconds);
    // Jobs queued or running (tests and benches wait for it to reach 0).
    size_t outstanding() const;
    size_t workerCount() const { return workers_.size(); }
    // Tests: paused workers take no new job, so a picture stays pending until a test lets go
    // (finish() still runs a queued job on the calling thread).
    void setPaused(bool paused);

  private:
    PictureDecoder();
    void enqueue(std::shared_ptr<PictureJob> job, bool urgent);
    void work();
    // With mutex_ held: the queue's front, taken off it and marked running.
    std::shared_ptr<PictureJob> takeNext();
    void complete(PictureJob& job);

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // workers: a job was queued, or stop
    std::condition_variable done_;  // finish(): some job was completed
    std::deque<std::shared_ptr<PictureJob>> queue_;
    size_t running_ = 0;
    bool stop_ = false;
    bool paused_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace engine
