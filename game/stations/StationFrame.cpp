/*
 * Builds and runs what the cooking stations share, on behalf of the layer that owns the frame.
 * Set-up adds the overlays, kitchen and table objects to station_, then wires the input; each
 * touch is stored in location_ before the station's own handler runs, and canPick() reads it from
 * there. Overlay pointers are written through globals_, so the station's global variables reach
 * the same hint, menu and popup.
 */
#include "stations/StationFrame.h"

#include <cstdio>
#include <vector>

#include "app/GameState.h"
#include "common/GameUtils.h"
#include "common/SceneInput.h"
#include "common/Hand_Indication.h"
#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"
#include "screens/PopupEntry.h"
#include "screens/SettingPanel.h"

using namespace engine;

namespace {

constexpr int kMenuZ = 100;
constexpr int kPopupZ = 101;

// Only the first "%d" is replaced, and a name without one is used as it stands:
// "Comman_FireAnim%d.png" with number 2 gives "Comman_FireAnim2.png". A null file gives an empty
// name.
std::string fileFor(const ObjectRow& row) {
    std::string name = row.file ? row.file : "";
    if (auto at = name.find("%d"); at != std::string::npos) name.replace(at, 2, std::to_string(row.number));
    return name;
}

}  // namespace

StationFrame::StationFrame(Layer* station, StationGlobals globals, KitchenLayout kitchen)
    : station_(station), globals_(globals), kitchen_(kitchen) {}

void StationFrame::addOverlays() {
    auto* hand = Hand_Indication::create();
    *globals_.hint = hand;
    station_->addChild(hand, globals_.hintZ);

    auto* menu = SettingPanel::create();
    *globals_.menu = menu;
    station_->addChild(menu, kMenuZ);

    // PopupType selects the card, so it is set before the popup is created. The popup's z of 101
    // puts it over the menu at 100.
    PopupType = 1;
    auto* popup = PopupEntry::create();
    *globals_.popup = popup;
    station_->addChild(popup, kPopupZ);
}

void StationFrame::buildKitchen() {
    Size win = Director::instance().getWinSize();
    Vec2 centre = win.width > win.height ? Vec2{700, 384} : Vec2{384, 700};
    backdrop_ = createSprite(station_, "Comman_BG.png", centre, 1, 1, 0);

    hobCap_ = createSprite(station_, kitchen_.hobCap, kitchen_.hobCapPosition, 1, 1, 0);
    hobCap_->setOpacity(kitchen_.hobCapOpacity);

    hobFire_ = createSprite(station_, "Comman_FireAnim1.png", {690, 230}, 1, 1, 0);
    hobFire_->setVisible(kitchen_.fireVisible);
    // The loop is started even when the fire is hidden, so showing it later takes only
    // setVisible(true).
    loopFrames(hobFire_, {"Comman_FireAnim2.png", "Comman_FireAnim1.png"}, 0.2f);

    dustbinFront_ = createSprite(station_, "Comman_DustbinFront.png", {732, 38}, 1, 1, 0);
}

void StationFrame::buildObjects(std::span<const ObjectRow> rows, std::span<Node*> slots) {
    for (const ObjectRow& row : rows) {
        // A parent's row must come before its children's, since this reads a slot filled earlier
        // in the same pass. Both slot and parent are used directly as indexes, so the span must
        // cover the largest slot in the table.
        Node* parent = row.parent == kOnLayer ? station_ : slots[size_t(row.parent)];
        Node* node = nullptr;
        switch (row.kind) {
            case ObjectKind::Sprite:
                node = createSprite(parent, fileFor(row), row.position, row.scaleX, row.scaleY, row.z);
                break;
            case ObjectKind::Container:
                node = Layer::create();
                node->setPosition(row.position);
                node->setScale(row.scaleX, row.scaleY);
                parent->addChild(node, row.z);
                break;
            case ObjectKind::Emitter: {
                auto* emitter = ParticleSystem::create(fileFor(row));
                emitter->setPosition(row.position);
                emitter->setScale(row.scaleX, row.scaleY);
                parent->addChild(emitter, row.z);
                emitter->stopSystem();
                node = emitter;
                break;
            }
        }
        node->setOpacity(row.opacity);
        node->setVisible(row.visible);
        if (row.anchor != kKeepAnchor) node->setAnchorPoint(row.anchor);
        slots[size_t(row.slot)] = node;
    }
}

void StationFrame::wireInput(std::function<bool(Touch*, Event*)> began,
                             std::function<void(Touch*, Event*)> moved,
                             std::function<void(Touch*, Event*)> ended,
                             std::function<void(KeyCode, Event*)> keyReleased) {
    // The touch lambdas capture the frame, so it must live as long as the listener; being a member
    // of the station ties the two together. The key handler receives a null event and must not use
    // it.
    installSceneInput(station_,
                      {.began =
                           [this, began](Touch* t, Event* e) {
                               location_ = toStationSpace(t);
                               began(t, e);
                               return true;  // a station claims every touch
                           },
                       .moved =
                           [this, moved](Touch* t, Event* e) {
                               location_ = toStationSpace(t);
                               moved(t, e);
                           },
                       .ended =
                           [this, ended](Touch* t, Event* e) {
                               location_ = toStationSpace(t);
                               ended(t, e);
                               // Layout aid: tap a spot and paste the line into a table.
                               engine::log("Vec2(POSX*%2.0f, POSY*%2.0f);", location_.x, location_.y);
                           },
                       .keyReleased = [keyReleased](KeyCode key) { keyReleased(key, nullptr); }});
}

Vec2 StationFrame::toStationSpace(Touch* t) const {
    return station_->convertToNodeSpace(Director::instance().convertToGL(t->getLocationInView()));
}

// Opacity doubles as the availability flag: a node at 254 is already refused, as is a null one.
// The stored touch goes from station space to world space because the node may sit under any
// parent.
bool StationFrame::canPick(const Node* node, bool needsScale) const {
    if (!node || node->getOpacity() != 255) return false;
    if (needsScale && !(node->getScaleX() > 0 && node->getScaleY() > 0)) return false;
    return node->worldBoundingBox().containsPoint(station_->convertToWorldSpace(location_));
}

bool StationFrame::overlaps(const Node* a, const Node* b) {
    return a->worldBoundingBox().intersectsRect(b->worldBoundingBox());
}

// The content size ignores the node's scale, so a node still at scale 0 gets its full box. With
// size 100 by 60, anchor (0.5, 0.5) and world position (300, 200), the local origin is (-50, -30)
// and the box starts at (250, 170).
Rect StationFrame::fullSizeBox(const Node* node) {
    Size s = node->getContentSize();
    Vec2 a = node->getAnchorPoint();
    Rect local{-s.width * a.x, -s.height * a.y, s.width, s.height};
    Vec2 at = worldPosition(node);
    return {at.x + local.origin.x, at.y + local.origin.y, s.width, s.height};
}

Vec2 StationFrame::worldPosition(const Node* node) {
    const Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// The target is in the space of the item's parent. The callback is part of the item's own
// sequence, so stopping the item's actions also drops the callback.
void StationFrame::returnHome(Node* item, Vec2 home, std::function<void()> done) {
    item->runAction(Sequence::create({MoveTo::create(0.2f, home), CallFunc::create(std::move(done))}));
}

void StationFrame::loopFrames(Sprite* sprite, std::initializer_list<const char*> frames, float perFrame) {
    Animation anim;
    for (const char* f : frames) anim.frames.emplace_back(f);
    anim.delayPerFrame = perFrame;
    sprite->runAction(RepeatForever::create(Animate::create(anim)));
}

void StationFrame::playSound(const std::string& effect) {
    AudioEngine::instance().playEffect(effect, false, 1.0f, 0.0f, 1.0f);
}

// The dispatcher is global, so the menu and popups are held too. The timer needs backdrop_, so
// buildKitchen() must have run first.
void StationFrame::holdTouch(float seconds) {
    auto& dispatcher = Director::instance().getEventDispatcher();
    dispatcher.setEnabled(false);
    backdrop_->runAction(Sequence::create({DelayTime::create(seconds), CallFunc::create([] {
                                               Director::instance().getEventDispatcher().setEnabled(true);
                                           })}));
}

// The new popup takes over the station's popup pointer, so from here on the global refers to this
// card and not the opening one.
void StationFrame::handOffFinishedDish() {
    PopupType = 2;
    auto* popup = PopupEntry::create();
    *globals_.popup = popup;
    station_->addChild(popup, kPopupZ);
}
