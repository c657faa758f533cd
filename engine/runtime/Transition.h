#pragma once
// Scene transitions. Input is blocked while one runs; the new scene becomes the running scene
// when it ends.
#include "engine/scene/Scene.h"

namespace engine {

class Transition : public Scene {
public:
    const char* engineType() const override { return "Transition"; }
    Scene* inScene() const { return in_; }
    float duration() const { return duration_; }
    // Drives the effect; the Director calls it once a frame with the time since start.
    virtual void drawTransition(Renderer& r, Scene* outScene, float progress) = 0;

    Transition(float d, Scene* in);
    ~Transition() override;

protected:
    float duration_;
    Scene* in_;
};

// Fade the old scene to black, then the new one up from black.
struct TransitionFade { static Transition* create(float d, Scene* s, Color3B via = {0, 0, 0}); };
// The old scene's tiles fade out from the bottom-left corner towards the top-right.
struct TransitionFadeTR { static Transition* create(float d, Scene* s); };
// The old scene's tiles turn off in random order (shared generator).
struct TransitionTurnOffTiles { static Transition* create(float d, Scene* s); };
// The new scene is uncovered from the centre outwards.
struct TransitionProgressInOut { static Transition* create(float d, Scene* s); };

}  // namespace engine
