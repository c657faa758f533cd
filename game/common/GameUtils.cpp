/*
 * Small helpers that put a sprite under a parent, play the tap sound and pulse a tapped node; the
 * parent must not be null, while TapEffect accepts null.
 */
#include "common/GameUtils.h"

#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Sprite.h"

namespace {
// Tag of the tap pulse: a pulse still running refuses the next one, so taps never pile up.
constexpr int kTapPulseTag = 1010;
}  // namespace

engine::Sprite* createSprite(engine::Node* parent, const std::string& file, engine::Vec2 position, float scaleX,
                             float scaleY, int z) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    sprite->setPosition(position);
    sprite->setScale(scaleX, scaleY);
    parent->addChild(sprite, z);
    return sprite;
}

void TapSound() { engine::AudioEngine::instance().playEffect("tap button.mp3", false, 1.0f, 0.0f, 1.0f); }

void TapEffect(engine::Node* node) {
    if (!node || node->getNumberOfRunningActionsByTag(kTapPulseTag) > 0) return;
    // The refusal above also protects this reading: a second pulse begun mid-way at 1.05 would
    // settle there, whereas from 1.0 it goes to 1.1 and back.
    const float s = node->getScale();
    engine::Action* pulse = engine::Sequence::create({
        engine::ScaleTo::create(0.1f, s + 0.1f),
        engine::ScaleTo::create(0.1f, s),
    });
    pulse->setTag(kTapPulseTag);
    node->runAction(pulse);
}
