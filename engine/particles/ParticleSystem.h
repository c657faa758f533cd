#pragma once
// Particle emitter loaded from a particle .plist (the common emitter key format: gravity and
// radial modes, variances, blend function, texture by file name or embedded base64 gzip data).
// A missing or malformed file logs one line and gives an emitter that emits nothing.
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class ParticleSystem : public Node {
public:
    // Real particles are a few to a few dozen points across; a file asking for more is damaged,
    // and a software renderer drawing thousands the size of a house runs out of memory.
    static constexpr float kMaxParticleSize = 256;
    // New particles a second: more than the particle cap can use. Both are clamped on load.
    static constexpr float kMaxEmissionRate = 10000;

    static ParticleSystem* create(const std::string& plistFile);
    // The picture an emitter made from `plistFile` takes from the texture cache: its
    // "textureFileName" when that is a file in the assets folder, else empty (a broken file, or
    // a picture beside the file or embedded in it, which the cache never holds). For a scene's
    // list of pictures to decode ahead.
    static std::string pictureOf(const std::string& plistFile);
    const char* engineType() const override { return "ParticleSystem"; }
    const std::string& getFileName() const { return file_; }

    void start();  // resetSystem
    void resetSystem() { start(); }
    void stopSystem();
    bool isActive() const { return active_; }
    void setDuration(float d) { duration_ = d; }  // -1 = endless
    float getDuration() const { return duration_; }
    void setAutoRemoveOnFinish(bool b) { autoRemove_ = b; }
    size_t getParticleCount() const { return particles_.size(); }
    bool isValid() const { return valid_; }
    // What the file asked for (tests and the dump read these).
    float getEmissionRate() const;
    int getTotalParticles() const;
    BlendMode getBlendMode() const;
    float getStartSize() const;  // "startParticleSize", after clamping
    float getEndSize() const;    // "finishParticleSize" (-1: the start size), after clamping
    const Texture* getTexture() const;
    // Where the live particles are drawn, in this node's space.
    std::vector<Vec2> particlePositions() const;

    void update(float dt) override;
    void onEnter() override;
    void draw(Renderer& r, const AffineTransform& toWorld, uint8_t drawnOpacity) override;

    explicit ParticleSystem(std::string file);
    ~ParticleSystem() override;
    bool init() override;

    struct Config;       // parsed emitter settings
    struct Particle;

private:
    void initParticle(Particle& p, Vec2 origin);
    Vec2 originNow() const;

    std::string file_;
    bool valid_ = false, active_ = false, autoRemove_ = false;
    float duration_ = -1, elapsed_ = 0, emitCounter_ = 0;
    std::vector<Particle*> particles_;
    Config* config_ = nullptr;
};

}  // namespace engine
