/*
 * Builds the appliance's sprites from a layout and plays its cycle of opening, loading, closing
 * and running. The opacity of the door and the switch doubles as the state that tap() reads, so
 * code that changes either opacity also changes what the next tap does. start() queues the whole
 * timed run at once as separate actions on the switch, glow, hand and clock. The switch's action
 * is the one that ends the run and offers the door again.
 */
#include "stations/appliance/Appliance.h"

#include "common/GameUtils.h"
#include "engine/actions/Action.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "stations/frame/StationActions.h"
#include "stations/frame/StationFrame.h"

using namespace engine;
using namespace steps;

// The layout is copied, but the frame is kept by reference and must outlive the appliance.
Appliance::Appliance(Layer* station, const StationFrame& frame, const ApplianceLayout& layout)
    : station_(station), frame_(frame), layout_(layout) {}

void Appliance::buildBack() {
    back_ = createSprite(station_, layout_.back, layout_.backAt, 1, 1, 0);
}

void Appliance::buildFront() {
    const ApplianceLayout& l = layout_;
    if (l.heatBehind) {
        heatBehind_ = createSprite(station_, l.heatBehind, l.heatBehindAt, 1, 1, 0);
        heatBehind_->setOpacity(0);
    }
    front_ = createSprite(station_, l.front, l.frontAt, 1, 1, 1);
    door_ = createSprite(station_, kDoorClosed, l.doorClosedAt, 1, 1, 1);
    // The door looks solid at 254 but ignores taps until offerDoor() raises it to 255.
    door_->setOpacity(254);
    if (l.heatFront) {
        heatFront_ = createSprite(station_, l.heatFront, l.heatFrontAt, 1, 1, 1);
        heatFront_->setOpacity(0);
    }
    switch_ = createSprite(station_, kSwitch, l.switchAt, 1, 1, 1);
    switch_->setOpacity(254);
    button_ = createSprite(station_, kButtonIdle, l.buttonAt, 1, 1, 1);
    // The clock waits at clockAway; its hand and dot are its children, so they slide and scale
    // with it.
    clock_ = createSprite(station_, kClock, l.clockAway, l.clockScale, l.clockScale, 1);
    // The hand turns about its foot, at the middle of the face.
    clockHand_ = createSprite(clock_, kClockHand, l.clockHandAt, 1, 1, 1);
    clockHand_->setAnchorPoint({0.5f, 0});
    clockDot_ = createSprite(clock_, kClockDot, l.clockDotAt, 1, 1, 1);
}

void Appliance::addPictures(std::vector<std::string>& out, const ApplianceLayout& l) {
    StationFrame::addPictures(out, {l.back, l.front, l.heatBehind, l.heatFront, kDoorClosed, kDoorOpen, kSwitch,
                                    kButtonIdle, kButtonRunning, kClock, kClockHand, kClockDot});
}

void Appliance::setDoorOpacity(uint8_t opacity, float delay) {
    // Without a delay the opacity is set at once, so it already counts for a tap that follows
    // directly.
    if (delay <= 0) {
        door_->setOpacity(opacity);
        return;
    }
    door_->runAction(after(delay, FadeTo::create(0, opacity)));
}

void Appliance::offerDoor(float delay) {
    setDoorOpacity(255, delay);
}

void Appliance::loaded(float delay) {
    setDoorOpacity(253, delay);
}

Appliance::Tap Appliance::tap() {
    if (frame_.canPick(door_)) {
        open();
        return Tap::Opened;
    }
    if (door_->getOpacity() == 253 && frame_.touches(door_)) {
        close();
        return Tap::Closed;
    }
    if (frame_.canPick(switch_)) {
        start();
        return Tap::Started;
    }
    return Tap::None;
}

void Appliance::open() {
    frame_.hideHand();
    StationFrame::playSound(kDoorSound);
    door_->setTexture(kDoorOpen);
    // The open door does nothing at 254; it can be closed only after the station calls loaded().
    door_->setOpacity(254);
    door_->setPosition(layout_.doorOpenAt);
    open_ = true;
    // What was baked is taken out through the open door: the glow goes out.
    for (Sprite* heat : {heatBehind_, heatFront_})
        if (heat) heat->setOpacity(0);
}

void Appliance::close() {
    // The tap hand was pressing on the door; it moves on to the switch only once hidden.
    frame_.hideHand();
    StationFrame::playSound(kDoorSound);
    door_->setTexture(kDoorClosed);
    door_->setOpacity(254);
    door_->setPosition(layout_.doorClosedAt);
    open_ = false;
    switch_->setOpacity(255);
}

// Unlike close(), this leaves the switch alone, so an emptied appliance is not offered for another
// run.
void Appliance::shut(DoorSound sound) {
    if (sound == DoorSound::Played) StationFrame::playSound(kDoorSound);
    door_->setTexture(kDoorClosed);
    door_->setPosition(layout_.doorClosedAt);
    open_ = false;
}

void Appliance::start() {
    const ApplianceLayout& l = layout_;
    StationFrame::playSound("tap button.mp3");
    frame_.hideHand();
    running_ = true;
    switch_->setOpacity(254);
    // Up by 40 now and down by 40 after 5 seconds: with moves of 0.7 the switch is home, and the
    // run over, at 5.7.
    switch_->runAction(MoveBy::create(l.switchMove, {0, l.switchTravel}));
    button_->setTexture(kButtonRunning);
    switch_->runAction(after(l.runFor, seq({MoveBy::create(l.switchMove, {0, -l.switchTravel}), then([this] {
                                                button_->setTexture(kButtonIdle);
                                                StationFrame::playSound("ovenend.mp3");
                                                // The state is settled before the callback runs, so
                                                // finished_ sees an idle appliance and may still
                                                // change the door's opacity.
                                                running_ = false;
                                                door_->setOpacity(255);
                                                if (finished_) finished_();
                                            })})));
    for (Sprite* heat : {heatBehind_, heatFront_})
        if (heat) heat->runAction(FadeTo::create(l.heatFade, 255));
    // With the default times the hand turns from 1.5 to 5.5 seconds, finishing just before the run
    // ends at 5.7.
    clockHand_->runAction(after(l.handStart, RotateBy::create(l.handTurn, 360)));
    // The clock arrives at 1.5 seconds and starts to leave 5 seconds later, so it is still in view
    // when the door is offered again.
    clock_->runAction(after(l.clockIn, seq({MoveTo::create(l.clockSlide, l.clockShown), playing("ClockSound.mp3"),
                                            DelayTime::create(l.clockShownFor),
                                            MoveTo::create(l.clockSlide, l.clockAway)})));
}
