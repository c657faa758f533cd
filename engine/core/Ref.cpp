#include "engine/core/Ref.h"

#include <utility>

namespace engine {

void Ref::release() {
    if (refs_ == 0) return;  // already dying; a second release must not free twice
    if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
    ReleasePool::instance().add(this);
    return this;
}

ReleasePool& ReleasePool::instance() {
    static ReleasePool pool;
    return pool;
}

void ReleasePool::drain() {
    // Releasing can free nodes whose destructors autorelease more objects; keep going until the
    // pool stays empty.
    std::vector<Ref*> batch;
    while (!pending_.empty()) {
        batch.clear();
        std::swap(batch, pending_);
        for (Ref* r : batch) r->release();
    }
    // Keep the capacity for the next frame: no allocation per frame once warmed up.
    batch.clear();
    if (pending_.capacity() < batch.capacity()) std::swap(batch, pending_);
}

}  // namespace engine
