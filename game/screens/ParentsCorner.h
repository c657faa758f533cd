#pragma once
// The parents' corner, behind the grown-ups' question: music and effects levels, easy touch and
// the question itself on or off. Every change is applied at once and kept (ParentSettings).
#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Sprite;
}  // namespace engine

class ParentsCorner : public engine::Layer {
  public:
    static constexpr int kZ = 9999;  // under the question, over the scene
    // How long a finger stays on the title screen's padlock before the question comes.
    static constexpr float kHoldSeconds = 2.0f;

    // A new corner over the running scene (the one already open, if any).
    static ParentsCorner* open();
    static ParentsCorner* current();

    static ParentsCorner* create();
    ~ParentsCorner() override;
    bool init() override;
    void close();

    engine::Button* dimmer = nullptr;
    engine::Sprite* card = nullptr;
    engine::Button* musicDown = nullptr;
    engine::Button* musicUp = nullptr;
    engine::Sprite* musicBars = nullptr;
    engine::Button* effectsDown = nullptr;
    engine::Button* effectsUp = nullptr;
    engine::Sprite* effectsBars = nullptr;
    engine::Button* easyTouchSwitch = nullptr;
    engine::Button* gateSwitch = nullptr;
    engine::Button* closeButton = nullptr;

  private:
    void build();
    void showSettings();
};
