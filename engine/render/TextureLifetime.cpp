#include "engine/render/TextureLifetime.h"

#include <atomic>
#include <utility>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

namespace {

struct Entry {
    int id;
    TextureLifetime::Listener fn;
};

std::vector<Entry>& listeners() {
    // Never destroyed: textures may still die during static destruction at exit.
    static auto* v = new std::vector<Entry>();
    return *v;
}

int nextId = 1;

}  // namespace

int TextureLifetime::addListener(Listener l) {
    int id = nextId++;
    listeners().push_back({id, std::move(l)});
    return id;
}

void TextureLifetime::removeListener(int id) {
    auto& v = listeners();
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it->id == id) {
            v.erase(it);
            return;
        }
    }
}

void TextureLifetime::notifyDestroyed(const Texture* t) {
    // Copy: a listener may remove itself (a renderer dying because of this texture is unlikely,
    // but cheap to allow).
    auto v = listeners();
    for (auto& e : v) e.fn(t);
}

Texture::DeathNotice::~DeathNotice() {
    TextureLifetime::notifyDestroyed(self);
}

uint64_t Texture::nextUniqueId() {
    static std::atomic<uint64_t> counter{1};
    return counter++;
}

}  // namespace engine
