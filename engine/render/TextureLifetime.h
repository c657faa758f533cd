#pragma once
// Lets renderers hear when a texture dies, so their uploaded copies go with it.
#include <functional>

namespace engine {

class Texture;

class TextureLifetime {
  public:
    using Listener = std::function<void(const Texture*)>;
    // Returns an id for removeListener.
    static int addListener(Listener l);
    static void removeListener(int id);
    static void notifyDestroyed(const Texture* t);
};

}  // namespace engine
