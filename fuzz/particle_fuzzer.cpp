// The particle file reader, pictures included: the bytes as a particle file (loaded, run and
// drawn on a small software target), as the text of an embedded picture, and as a picture file
// itself. None may crash, hang or allocate without bound.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/particles/EmbeddedImage.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/PictureDecode.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "fuzz_support.h"

#include <SDL.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = fuzz_support::scratchFolder("particles");
    static std::unique_ptr<engine::Renderer> renderer = engine::createSoftwareRenderer(96, 64, {96, 64});
    engine::seedRandom(1);

    // A particle file; pictures it names are looked for beside it (there are none).
    const std::string file = dir + "/fuzz.plist";
    fuzz_support::writeFile(file, data, size);
    engine::TextureCache::instance().setSearchPath(dir);
    if (engine::ParticleSystem* ps = engine::ParticleSystem::create(file)) {
        ps->retain();
        ps->setPosition(48, 32);
        ps->start();
        for (int frame = 0; frame < 4; ++frame) {
            ps->update(1.0f / 60);
            renderer->beginFrame({0, 0, 0, 255});
            ps->draw(*renderer, ps->nodeToParentTransform(), 255);
            renderer->endFrame();
        }
        ps->release();
    }
    engine::ReleasePool::instance().drain();
    engine::TextureCache::instance().removeAllTextures();

    // The same bytes as the text of an embedded picture, and as a picture file's bytes.
    std::string why;
    if (engine::Texture* t = engine::decodeEmbeddedImage(std::string(reinterpret_cast<const char*>(data), size), "fuzz", &why))
        t->release();
    if (SDL_Surface* s = engine::decodePicture(data, size, &why)) SDL_FreeSurface(s);
    fuzz_support::emptyFolder(dir);
    return 0;
}
