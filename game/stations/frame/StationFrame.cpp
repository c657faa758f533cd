/*
 * Gives a cooking station its shared scene and behaviour: overlays, kitchen, table-built objects,
 * touch handling, sounds, hints and the hand-off to decoration. Overlays come first, then the
 * kitchen and tables, then input, because later helpers use nodes made earlier. A touch that
 * passes the gate is stored in location_ in station space, goes through the tap-tap logic and
 * reaches the station's own handlers, which call back into picking, following and overlap tests
 * that read location_. The backdrop doubles as a timer: its running actions can close the input
 * gate, throttle sounds and time touch holds.
 */
#include "stations/frame/StationFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "common/GameState.h"
#include "common/GameUtils.h"
#include "common/SceneInput.h"
#include "common/Hand_Indication.h"
#include "common/ParentSettings.h"
#include "decoration/DecorationView.h"
#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"
#include "screens/PopupEntry.h"
#include "screens/SettingPanel.h"

using namespace engine;

namespace {

constexpr int kMenuZ = 100;
// One above the menu, so a popup covers the menu button as well as the station.
constexpr int kPopupZ = 101;

constexpr const char* kBackdrop = "Comman_BG.png";
constexpr const char* kFire[2] = {"Comman_FireAnim1.png", "Comman_FireAnim2.png"};
constexpr const char* kDustbinFront = "Comman_DustbinFront.png";

// Puts the row's number in place of the first "%d": "cup%d.png" with number 3 gives "cup3.png". A
// name without "%d" comes back unchanged, and a null file gives an empty name.
std::string fileFor(const ObjectRow& row) {
    std::string name = row.file ? row.file : "";
    if (auto at = name.find("%d"); at != std::string::npos) name.replace(at, 2, std::to_string(row.number));
    return name;
}

}  // namespace

void InputStyle::defaultPositionLog(Vec2 at) {
    // Layout aid: tap a spot and paste the line into a table.
    engine::log("Vec2(POSX*%2.0f, POSY*%2.0f);", at.x, at.y);
}

StationFrame::StationFrame(Layer* station, StationGlobals globals, KitchenLayout kitchen, HintStyle hints,
                           InputStyle input)
    : station_(station), globals_(globals), kitchen_(kitchen), hints_(hints), input_(std::move(input)) {}

// Publishes each overlay through the pointers in globals_, so they must point at real variables
// before this runs. PopupType is 1 for this opening popup; handOffFinishedDish() sets 2 for the
// closing one.
void StationFrame::addOverlays() {
    auto* hand = Hand_Indication::create();
    *globals_.hint = hand;
    station_->addChild(hand, globals_.hintZ);

    auto* menu = SettingPanel::create();
    *globals_.menu = menu;
    station_->addChild(menu, kMenuZ);

    PopupType = 1;
    auto* popup = PopupEntry::create();
    *globals_.popup = popup;
    station_->addChild(popup, kPopupZ);
}

void StationFrame::buildKitchen() {
    buildBackdrop();
    buildHob();
    buildDustbin();
}

// Must run before lockFor(), before playThrottled() without a lock and before a hold timed on the
// backdrop, since they use backdrop_ unchecked. Do not give the backdrop a looping animation: it
// would count as busy for good, closing a WhileBackdropBusy gate and silencing throttled sounds.
void StationFrame::buildBackdrop() {
    backdrop_ = createSprite(station_, kBackdrop, screenCentre(), 1, 1, 0);
}

void StationFrame::buildHob() {
    hobCap_ = createSprite(station_, kitchen_.hobCap, kitchen_.hobCapPosition, 1, 1, 0);
    hobCap_->setOpacity(kitchen_.hobCapOpacity);

    hobFire_ = createSprite(station_, kFire[0], {690, 230}, 1, 1, 0);
    hobFire_->setVisible(kitchen_.fireVisible);
    loopFrames(hobFire_, {kFire[1], kFire[0]}, 0.2f);
}

void StationFrame::buildDustbin() {
    dustbinFront_ = createSprite(station_, kDustbinFront, {732, 38}, 1, 1, 0);
}

// Collects names for decoding ahead, from the same constants and rows that build the scene, so a
// picture added to a table is listed without further work. Names may repeat when rows share a
// picture; unique() removes the repeats.
std::vector<std::string> StationFrame::pictures(const KitchenLayout& kitchen,
                                                std::initializer_list<std::span<const ObjectRow>> tables) {
    std::vector<std::string> out;
    addPictures(out, {kBackdrop, kitchen.hobCap, kFire[0], kFire[1], kDustbinFront});
    for (const std::string& f : PopupEntry::swappedInPictures()) out.push_back(f);
    Hand_Indication::addPictures(out);
    for (std::span<const ObjectRow> rows : tables) {
        for (const ObjectRow& row : rows) {
            if (row.kind == ObjectKind::Sprite && row.file) out.push_back(fileFor(row));
            // An emitter's file is its particle settings; the picture is named inside.
            if (row.kind == ObjectKind::Emitter && row.file)
                if (std::string picture = engine::ParticleSystem::pictureOf(row.file); !picture.empty())
                    out.push_back(std::move(picture));
            // Rows without a loop hold null here, which addPictures() skips.
            addPictures(out, {row.loop[0], row.loop[1]});
        }
    }
    return out;
}

void StationFrame::addPictures(std::vector<std::string>& out, std::initializer_list<const char*> files) {
    for (const char* f : files)
        if (f && *f) out.emplace_back(f);
}

// Both ends are included: first 1 and last 3 add three names. Nothing is added when first is
// greater than last.
void StationFrame::addSeries(std::vector<std::string>& out, const char* format, int first, int last) {
    for (int n = first; n <= last; ++n) out.push_back(fileFor({.file = format, .number = n}));
}

// std::unique drops only neighbouring repeats, so the list is sorted first; the caller's order is
// lost.
std::vector<std::string> StationFrame::unique(std::vector<std::string> files) {
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

// Builds the rows from top to bottom. A row naming a parent slot must come after the row that
// fills that slot, because the parent is looked up while building. Every slot number must lie
// within `slots`, which is not checked.
void StationFrame::buildObjects(std::span<const ObjectRow> rows, std::span<Node*> slots) {
    for (const ObjectRow& row : rows) {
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
                // Stopped as soon as it is in the scene, so it gives off nothing until a step
                // starts it.
                emitter->stopSystem();
                // Zero or less keeps the duration from the particle file.
                if (row.emitDuration > 0) emitter->setDuration(row.emitDuration);
                node = emitter;
                break;
            }
        }
        node->setOpacity(row.opacity);
        node->setVisible(row.visible);
        if (row.anchor != kKeepAnchor) node->setAnchorPoint(row.anchor);
        if (row.rotation != 0) node->setRotation(row.rotation);
        slots[size_t(row.slot)] = node;
    }
    // Set before the loops below, because sprite() finds its node through slots_. A looping row
    // must be of the Sprite kind, since sprite() casts without checking.
    slots_ = slots;
    // Loops start once every row is built, after the set-up a table cannot say.
    for (const ObjectRow& row : rows)
        if (row.loop[0]) loopFrames(sprite(row.slot), {row.loop[0], row.loop[1]}, row.loopEvery);
}

// Keeps the station's handlers and puts the gate and the tap-tap logic in front of them. Each path
// sets location_ before passing the touch on, so handlers can read it instead of the touch.
void StationFrame::wireInput(std::function<bool(Touch*, Event*)> began,
                             std::function<void(Touch*, Event*)> moved,
                             std::function<void(Touch*, Event*)> ended,
                             std::function<void(KeyCode, Event*)> keyReleased) {
    began_ = std::move(began);
    moved_ = std::move(moved);
    ended_ = std::move(ended);
    // While the gate is closed no handler runs, but the touch is claimed all the same. During a
    // hold that keeps the finger down, its moves wait and a new touch is ignored; its lift is a lift.
    auto lift = [this](Touch* t, Event* e) {
        if (locked()) {
            // A touch the gate kept out leaves a chosen item chosen.
            tapTap_.touching = tapTap_.waiting = false;
            return;
        }
        location_ = toStationSpace(t);
        onLift(t, e);
        if (input_.positionLog) input_.positionLog(location_);
    };
    installSceneInput(station_,
                      {.began =
                           [this](Touch* t, Event* e) {
                               // Claimed although ignored, so the touch does not fall through to
                               // something below and its lift still arrives here.
                               if (locked() || fingerHeld_) return true;
                               location_ = toStationSpace(t);
                               onDown(t, e);
                               return true;  // a station claims every touch
                           },
                       .moved =
                           [this](Touch* t, Event* e) {
                               if (locked() || fingerHeld_) return;
                               location_ = toStationSpace(t);
                               onMove(t, e);
                           },
                       .ended = lift,
                       .keyReleased = [keyReleased](KeyCode key) { keyReleased(key, nullptr); },
                       .cancelled = input_.cancelIsLift ? std::function<void(Touch*, Event*)>(lift) : nullptr});
}

// Tap-tap, with easy touch on: a quick tap on an item the station picks up (it followed the
// finger) leaves it chosen; the next tap elsewhere carries it there, as a drag from the one to
// the other would. The next touch waits until it shows whether it is that tap or a drag of its own.
namespace {
constexpr float kTapSlop = 25;         // a finger that wanders less than this has not dragged
constexpr double kTapSeconds = 0.6;    // a press longer than this is not a tap
constexpr double kChosenSeconds = 10;  // how long a chosen item waits for its target
constexpr int kCarrySteps = 12;        // moves of the carried item on its way

float apart(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
double now() {
    return Director::instance().getTotalTime();
}
}  // namespace

// Decides whether a new touch may be the second tap of a tap-tap. If so, the station hears nothing
// until onMove() or onLift() settles it. A choice older than kChosenSeconds is dropped and the
// touch begins as usual.
void StationFrame::onDown(Touch* t, Event* e) {
    const bool easy = ParentSettings::instance().easyTouch();
    if (easy && tapTap_.chosen && now() - tapTap_.chosenAt <= kChosenSeconds) {
        tapTap_.waiting = true;
        tapTap_.waitingFrom = location_;
        return;
    }
    tapTap_ = {};
    began_(t, e);
    if (!easy) return;
    tapTap_.touching = true;
    tapTap_.downAt = location_;
    tapTap_.downTime = now();
    // Read after began_, so a follow() made there does not count as picking up; the moved_ call
    // below is the first that can.
    tapTap_.followsAtDown = follows_;
    // A move on the spot: a station that picks the item up shows it by following the finger.
    moved_(t, e);
}

// A waiting touch becomes a drag once it leaves the slop circle; until then its moves are
// swallowed.
void StationFrame::onMove(Touch* t, Event* e) {
    if (tapTap_.waiting) {
        if (apart(location_, tapTap_.waitingFrom) <= kTapSlop) return;
        // A drag of its own after all: it begins where the finger came down.
        const Vec2 at = location_, from = tapTap_.waitingFrom;
        tapTap_ = {};
        // Marked as dragged already, so its lift cannot be taken for a tap and choose the item.
        tapTap_.touching = tapTap_.dragged = true;
        // The station must see the drag start under the finger's first position, or it would test
        // for an item at the place already moved to.
        location_ = from;
        began_(t, e);
        location_ = at;
        moved_(t, e);
        return;
    }
    // Stays set for the rest of the touch, so wandering off and coming back is still a drag.
    if (tapTap_.touching && apart(location_, tapTap_.downAt) > kTapSlop) tapTap_.dragged = true;
    moved_(t, e);
}

// Ends a touch in one of three ways: a waiting tap near the chosen item becomes a fresh tap, a
// waiting tap elsewhere plays out a whole drag, and an ordinary touch ends and may leave its item
// chosen.
void StationFrame::onLift(Touch* t, Event* e) {
    if (tapTap_.waiting) {
        // Copied out first, because the reset on the next line clears chosenFrom.
        const Vec2 from = tapTap_.chosenFrom, to = location_;
        tapTap_ = {};
        // With a slop of 25 the limit is 50: an item chosen at (100, 100) and a lift at (130, 140)
        // are exactly 50 apart, so this is the same item. The reset above means onDown() cannot
        // wait again, so onLift() calls itself once at most.
        if (apart(from, to) <= 2 * kTapSlop) {
            // The chosen item tapped again: an ordinary tap, which may choose it anew.
            onDown(t, e);
            location_ = to;
            onLift(t, e);
            return;
        }
        location_ = from;
        began_(t, e);
        // The way is walked in steps so that tests made in moved_ also see the places between.
        // From (100, 100) to (340, 100) the item moves 20 at a time, and step 12 lands exactly on
        // the target.
        for (int k = 1; k <= kCarrySteps; ++k) {
            location_ = from + (to - from) * (float(k) / float(kCarrySteps));
            moved_(t, e);
        }
        location_ = to;
        ended_(t, e);
        return;
    }
    ended_(t, e);
    // Without easy touch `touching` stays false, so nothing is ever chosen.
    const bool tap = tapTap_.touching && !tapTap_.dragged && now() - tapTap_.downTime <= kTapSeconds;
    // follow() raises follows_, so a changed number means the station moved an item during this
    // touch. A tap on empty space leaves it equal and chooses nothing.
    const bool picked = follows_ != tapTap_.followsAtDown;
    const Vec2 from = tapTap_.downAt;
    tapTap_ = {};
    if (tap && picked) {
        tapTap_.chosen = true;
        tapTap_.chosenFrom = from;
        tapTap_.chosenAt = now();
    }
}

Vec2 StationFrame::toStationSpace(Touch* t) const {
    return station_->convertToNodeSpace(Director::instance().convertToGL(t->getLocationInView()));
}

// Full opacity is the mark of an item that can be taken: one faded even to 254 is refused.
// Visibility is not tested here. With needsScale, an item scaled to zero or mirrored by a negative
// scale is refused too.
bool StationFrame::canPick(const Node* node, bool needsScale) const {
    if (!node || node->getOpacity() != 255) return false;
    if (needsScale && !(node->getScaleX() > 0 && node->getScaleY() > 0)) return false;
    return node->worldBoundingBox().containsPoint(station_->convertToWorldSpace(location_));
}

// Enlarges the box around its own centre, so the target grows equally on opposite sides. An empty
// box stays empty, which keeps a target without size from being hit.
Rect StationFrame::generous(const Rect& box) {
    if (!ParentSettings::instance().easyTouch() || box.size.width <= 0 || box.size.height <= 0) return box;
    const Size s{box.size.width * kEasyTargetScale, box.size.height * kEasyTargetScale};
    return {box.getMidX() - s.width / 2, box.getMidY() - s.height / 2, s.width, s.height};
}

const Node* StationFrame::countingOver(const Node* zone, const Node* whole) {
    return ParentSettings::instance().easyTouch() ? whole : zone;
}

// Only b is enlarged by easy touch, so the order matters: pass the moving item first and its
// target second.
bool StationFrame::overlaps(const Node* a, const Node* b) {
    return a->worldBoundingBox().intersectsRect(generous(b->worldBoundingBox()));
}

// Works from the content size, so the node's own scale and rotation are left out, unlike
// worldBoundingBox(). A 200 by 100 node anchored at its middle and standing at (300, 300) gives a
// box starting at (200, 250), even while it is shrunk.
Rect StationFrame::fullSizeBox(const Node* node) {
    Size s = node->getContentSize();
    Vec2 a = node->getAnchorPoint();
    Rect local{-s.width * a.x, -s.height * a.y, s.width, s.height};
    Vec2 at = worldPosition(node);
    return {at.x + local.origin.x, at.y + local.origin.y, s.width, s.height};
}

// A node's position is in its parent's space, so the parent converts it; a node without a parent
// is taken to be in world space already.
Vec2 StationFrame::worldPosition(const Node* node) {
    const Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// `home` is in the space of the item's parent. `done` runs before this returns when seconds is
// zero or less, and after the move otherwise, so callers must allow for both. Passing a picture
// requires the item to be a Sprite.
void StationFrame::returnHome(Node* item, Vec2 home, float seconds, std::function<void()> done,
                              const char* picture) {
    if (picture) static_cast<Sprite*>(item)->setTexture(picture);
    // Easy touch: the item is home, and its hint out again, in half the time.
    if (ParentSettings::instance().easyTouch()) seconds *= 0.5f;
    if (seconds <= 0) {
        item->setPosition(home);
        if (done) done();
        return;
    }
    item->runAction(Sequence::create({MoveTo::create(seconds, home), done ? CallFunc::create(std::move(done)) : nullptr}));
}

void StationFrame::moveToParent(Node* item, Node* parent, Vec2 at, std::optional<int> z) {
    // Held across the move: the old parent's reference goes as the new one's comes.
    item->retain();
    if (item->getParent() != parent)
        parent->addChild(item, z ? *z : item->getLocalZOrder());  // no cleanup: its actions go on
    else if (z)
        item->setLocalZOrder(*z);
    // Set after the change of parent, so `at` is read in the new parent's space.
    item->setPosition(at);
    item->release();
}

// The loop runs until the sprite's actions are stopped. Such a sprite counts as busy all that
// time, so it cannot serve as the lock of playThrottled().
void StationFrame::loopFrames(Sprite* sprite, std::initializer_list<const char*> frames, float perFrame) {
    Animation anim;
    for (const char* f : frames) anim.frames.emplace_back(f);
    anim.delayPerFrame = perFrame;
    sprite->runAction(RepeatForever::create(Animate::create(anim)));
}

void StationFrame::playSound(const std::string& effect) {
    AudioEngine::instance().playEffect(effect, false, 1.0f, 0.0f, 1.0f);
}

int StationFrame::playLooping(const std::string& effect) {
    return AudioEngine::instance().playEffect(effect, true, 1.0f, 0.0f, 1.0f);
}

void StationFrame::stopSound(int id) {
    AudioEngine::instance().stopEffect(id);
}

void StationFrame::stopAllSounds() {
    AudioEngine::instance().stopAllEffects();
}

// Uses a delay on the lock node as the cooldown: while the node has any running action, the sound
// is skipped and false returned. Without a lock the delay goes on the backdrop, so under the
// WhileBackdropBusy gate the sound also closes input for `seconds`.
bool StationFrame::playThrottled(const char* effect, float seconds, Node* lock) const {
    Node* on = lock ? lock : backdrop_;
    if (on->getNumberOfRunningActions() != 0) return false;
    playSound(effect);
    on->runAction(DelayTime::create(seconds));
    return true;
}

// Switches off the dispatcher itself, so other listeners go quiet as well as this station. Touch
// returns through an action on the timer node; stopping that node's actions during the hold would
// also drop the switch back on.
void StationFrame::holdTouch(float seconds) {
    auto& dispatcher = Director::instance().getEventDispatcher();
    dispatcher.setEnabled(false);
    Node* timer = input_.holdOn == HoldOn::Layer ? static_cast<Node*>(station_) : backdrop_;
    timer->runAction(Sequence::create({DelayTime::create(seconds), CallFunc::create([] {
                                           Director::instance().getEventDispatcher().setEnabled(true);
                                       })}));
}

// Sets a flag that the began and moved handlers check but the lift does not, so a finger already
// down can still let go and end its drag during the hold.
void StationFrame::holdTouchKeepingFinger(float seconds) {
    fingerHeld_ = true;
    Node* timer = input_.holdOn == HoldOn::Layer ? static_cast<Node*>(station_) : backdrop_;
    timer->runAction(Sequence::create({DelayTime::create(seconds), CallFunc::create([this] { fingerHeld_ = false; })}));
}

// Open when the station uses another gate or has no backdrop yet. Any action on the backdrop
// closes it, whatever started that action.
bool StationFrame::locked() const {
    return input_.gate == InputGate::WhileBackdropBusy && backdrop_ && backdrop_->getNumberOfRunningActions() != 0;
}

// Locks run side by side: one of 1 s and one of 3 s started together keep the gate closed for 3 s.
// Stations without the WhileBackdropBusy gate are not locked by this.
void StationFrame::lockFor(float seconds) const {
    backdrop_->runAction(DelayTime::create(seconds));
}

void StationFrame::handOffFinishedDish() {
    // The decoration scene comes next: its pictures decode while the child looks at the popup.
    engine::TextureCache::instance().preload(DecorationView::pictures(whichLevel));
    PopupType = 2;
    auto* popup = PopupEntry::create();
    *globals_.popup = popup;
    station_->addChild(popup, kPopupZ);
}

// Both delays count from now, so handOffAfter has to cover burstDelay and the burst itself if the
// popup is to come after it.
void StationFrame::finishDish(float handOffAfter, float burstDelay, std::optional<Vec2> burstAt) {
    hint()->Particle(burstAt ? *burstAt : screenCentre(), burstDelay, true);
    station_->runAction(
        Sequence::create({DelayTime::create(handOffAfter), CallFunc::create([this] { handOffFinishedDish(); })}));
}

// ---------------------------------------------------------------------------------------------
// Objects, moving and hints

Sprite* StationFrame::sprite(int slot) const {
    // The cast is unchecked: the slot must come from a Sprite row, as emitter() needs an Emitter
    // row, and buildObjects() must have run first.
    return static_cast<Sprite*>(slots_[size_t(slot)]);
}

ParticleSystem* StationFrame::emitter(int slot) const {
    return static_cast<ParticleSystem*>(slots_[size_t(slot)]);
}

// Returns the lowest slot still at full opacity, so pieces are offered in table order. Null means
// none is left, and callers must be ready for it.
Node* StationFrame::firstPickable(int firstSlot, int count) const {
    for (int i = 0; i < count; ++i)
        if (Node* n = node(firstSlot + i); n && n->getOpacity() == 255) return n;
    return nullptr;
}

Node* StationFrame::firstPickable(std::initializer_list<Node*> series) {
    for (Node* n : series)
        if (n && n->getOpacity() == 255) return n;
    return nullptr;
}

// Tests the place alone; unlike canPick() it also accepts a faded item.
bool StationFrame::touches(const Node* node) const {
    return node && node->worldBoundingBox().containsPoint(station_->convertToWorldSpace(location_));
}

void StationFrame::follow(Node* item, Vec2 offset, std::optional<int> z) const {
    // The tap-tap logic compares this count to learn whether a touch picked something up. An item
    // moved by setPosition() instead would not be left chosen by a tap.
    ++follows_;
    // The offset is added in station space, then the point goes through world space into the
    // parent's, so the item stays at the finger even inside a moved or scaled container.
    Vec2 world = station_->convertToWorldSpace(location_ + offset);
    Node* parent = item->getParent();
    item->setPosition(parent ? parent->convertToNodeSpace(world) : world);
    if (z) item->setLocalZOrder(*z);
}

Vec2 StationFrame::screenCentre() {
    Size win = Director::instance().getWinSize();
    // Fixed design points for landscape and portrait, not half of the window size; a square window
    // takes the portrait one.
    return win.width > win.height ? Vec2{700, 384} : Vec2{384, 700};
}

void StationFrame::showHand(const Node* from, const Node* to) const {
    showHand(worldPosition(from), worldPosition(to));
}

void StationFrame::showHand(Vec2 from, Vec2 to) const {
    hint()->OneWayMove(from, to, 0, 0.0f, 1.0f, hints_.handRepeat);
}

void StationFrame::hideHand() const {
    hint()->HideHand();
}

void StationFrame::pointArrowAt(const Node* target) const {
    pointArrowAt(worldPosition(target));
}

void StationFrame::pointArrowAt(Vec2 at) const {
    hint()->Arrow1Indi(at + Vec2{0, hints_.arrowAbove}, 0.0f, hints_.arrowScale, hints_.arrowRepeat);
}

void StationFrame::hideArrow() const {
    hint()->HideArrow();
}

void StationFrame::showTap(Vec2 at, float delay, float scale, int times, int angle) const {
    // Easy touch: a waiting hint comes in half the time.
    if (ParentSettings::instance().easyTouch()) delay *= 0.5f;
    hint()->TapEffect(at, delay, scale, times, angle);
}

void StationFrame::praise(Vec2 at, float delay, Voice voice) const {
    hint()->Particle(at, delay, false);
    // The voice is asked for at once, while the burst waits for `delay`.
    if (voice == Voice::Spoken) hint()->appriciation();
}

// ---------------------------------------------------------------------------------------------
// Drop probes and falling pieces

Rect StationFrame::probeFromCentre(const Node* node, Size size, Vec2 shift) {
    // The probe's lower left corner sits at the node's centre, so it reaches up and right. A box
    // from (100, 100) sized 80 by 40 has its centre at (140, 120); a 30 by 30 probe without shift
    // then ends at (170, 150).
    Rect box = node->worldBoundingBox();
    return {Vec2{box.getMidX(), box.getMidY()} + shift, size};
}

void StationFrame::letFall(int firstSlot, int count, Vec2 fall, float every, float seconds) const {
    for (int k = 1; k <= count; ++k)
        node(firstSlot + k - 1)
            ->runAction(Sequence::create({DelayTime::create(every * float(k)), ScaleTo::create(0, 1),
                                          MoveBy::create(seconds, fall), Hide::create()}));
}
