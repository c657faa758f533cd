#pragma once
// Intrusive reference count. Objects made by create() start with one reference held by the
// release pool; the pool lets go at the end of the frame, so an object nobody retained by then
// is freed, and one removed from the tree inside its own callback lives until the frame ends.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    void retain() { ++refs_; }
    void release();
    Ref* autorelease();  // hands one reference to the release pool
    uint32_t referenceCount() const { return refs_; }

    virtual ~Ref() = default;

  protected:
    Ref() = default;

  private:
    uint32_t refs_ = 1;
};

// The end-of-frame release pool (the Director drains it after drawing).
class ReleasePool {
  public:
    static ReleasePool& instance();
    void add(Ref* r) { pending_.push_back(r); }
    void drain();  // releases everything added so far, including what draining adds
    size_t size() const { return pending_.size(); }

  private:
    std::vector<Ref*> pending_;
};

}  // namespace engine
