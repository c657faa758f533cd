#pragma once
// The hint overlay every station and the decoration scene carry: a pointing hand that slides or
// presses, a bouncing arrow, particle bursts with their sounds, and spoken praise. It draws only
// and takes no touches.
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
class ParticleSystem;
}  // namespace engine

class Hand_Indication : public engine::Layer {
public:
    static Hand_Indication* create();
    ~Hand_Indication() override;
    bool init() override;

    // Far outside the design area: a parked picture is never seen and never hit.
    static constexpr engine::Vec2 kParked{10000, 10000};

    // A negative `times` repeats without end (until the picture is hidden).
    void OneWayMove(engine::Vec2 from, engine::Vec2 to, int angle, float delay, float scale, int times);
    void HideHand();
    void Arrow1Indi(engine::Vec2 position, float delay, float scale, int times);
    void HideArrow();
    void TapEffect(engine::Vec2 position, float delay, float scale, int times, int angle);
    void Particle(engine::Vec2 position, float delay, bool finale);
    // The pictures its bursts draw with (read from their particle files), for the lists of the
    // scenes that carry it: a burst starts mid-play.
    static void addPictures(std::vector<std::string>& out);
    void appriciation();

    engine::Sprite* hand = nullptr;
    engine::Sprite* arrow = nullptr;
    // The latest burst of each kind; earlier ones stay in the overlay until the scene goes.
    engine::ParticleSystem* toolEmitter = nullptr;
    engine::ParticleSystem* finaleEmitter = nullptr;

private:
    static constexpr const char* kToolBurst = "toolComplete.plist";
    static constexpr const char* kFinaleBurst = "Full_Phase_Complete_Particle.plist";
};
