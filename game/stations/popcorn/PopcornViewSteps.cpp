// The popcorn station's step machine. There is no step variable: which items have opacity 255
// and the lid-returned, flame-covered and box-filled marks decide what the child can do next.
#include "common/GameUtils.h"
#include "engine/actions/Action.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "stations/frame/StationActions.h"
#include "stations/popcorn/PopcornView.h"

using namespace engine;
using namespace steps;

namespace {

using Voice = StationFrame::Voice;

// The pictures a tool shows while it is carried, and what it shows again when dropped outside
// the pot (the oil and the salt keep their working pictures; the kernels move the bag instead).
struct ToolLook {
    const char* carried;
    const char* dropped;
};
constexpr ToolLook kToolLooks[6] = {
    {"BurgerView_UseTool6.png", "BurgerView_UseTool6.png"},
    {"BurgerView_UseTool1.png", "BurgerView_UseTool1.png"},
    {nullptr, nullptr},
    {"PopcornView_Tool3_1.png", "PopcornView_Tool3.png"},
    {"PopcornView_Tool4_1.png", "PopcornView_Tool4.png"},
    {nullptr, nullptr},
};

// The pictures the steps below name themselves (the station test that plays the level through
// checks that none is missing here).
constexpr const char* kSwappedIn[] = {"PopCornView_Item4.png", "PopCornView_Item4_1.png", "BurgerView_UseTool6_1.png",
                                     "BurgerView_UseTool1_1.png", "PopcornView_Tool5.png", "Comman_Cap1.png"};

constexpr Vec2 kLidOverPot{686, 486};  // where the hand lays the lid back on the pot
constexpr Vec2 kFinale{700, 384};

// Ingredients grow in on the pot's floor a moment after they land.
Action* growIn() {
    return after(0.3f, ScaleTo::create(0.5f, 1));
}

}  // namespace

void PopcornView::addStepPictures(std::vector<std::string>& out) {
    for (const ToolLook& look : kToolLooks) StationFrame::addPictures(out, {look.carried, look.dropped});
    for (const char* f : kSwappedIn) out.emplace_back(f);
    StationFrame::addSeries(out, "PopCornView_CornAnim%d.png", 1, 15);
}

// ---------------------------------------------------------------------------------------------
// Touch handlers

bool PopcornView::onTouchBegan(Touch*, Event*) {
    auto pick = [this](Node* item) {
        if (!frame_.canPick(item)) return false;
        TapSound();
        frame_.hideHand();
        return true;
    };
    if (pick(node(Lid))) lidDrag = 1;
    for (int i = 1; i <= 6; ++i) {
        if (pick(tool(i))) {
            toolDrag = 1;
            toolIndex = i;
        }
    }
    // The kernels are poured from the bag beside their thumb.
    if (tool(3)->getOpacity() == 255 && pick(node(KernelBag))) {
        toolDrag = 1;
        toolIndex = 3;
        return true;
    }
    if (pick(node(Pot))) {
        potDrag = 1;
        return true;
    }
    if (pick(frame_.hobCap())) hobCapDrag = 1;
    return true;
}

void PopcornView::onTouchMoved(Touch*, Event*) {
    if (lidDrag) {
        dragLid();
        return;
    }
    if (toolDrag) dragTool();
    if (potDrag) dragPot();
    if (hobCapDrag) dragHobCap();
}

// A drag still on when the finger lifts was dropped outside its target: the item is put back at
// once and the same step's hint shows again.
void PopcornView::onTouchEnded(Touch*, Event*) {
    if (lidDrag) {
        Vec2 back = !lidReturned ? kLidOnPot : flameCovered ? kLidOnPotAside : node(LidSpot)->getPosition();
        node(Lid)->setPosition(back);
        lidDrag = 0;
        ShowHint(lidReturned ? 3 : 1);
    }
    if (toolDrag) {
        int i = toolIndex;
        if (i == 3) {
            node(KernelBag)->setPosition(kBagHome);
            node(KernelBag)->setLocalZOrder(0);
        }
        StationFrame::returnHome(tool(i), kToolHomes[size_t(i - 1)], 0, {}, kToolLooks[i - 1].dropped);
        tool(i)->setLocalZOrder(i);
        toolDrag = 0;
        ShowHint(2);
    }
    if (potDrag) {
        node(Pot)->setPosition(kPotHome);
        node(Lid)->setPosition(kLidOnPot);
        potDrag = 0;
        ShowHint(4);
    }
    if (hobCapDrag) {
        frame_.hobCap()->setPosition(kHobCapHome);
        frame_.hobCap()->setLocalZOrder(0);
        hobCapDrag = 0;
        ShowHint(5);
    }
}

// ---------------------------------------------------------------------------------------------
// The lid: off at the start, back on for the popping, off again once the flame is covered and
// on for good once the box is filled.

void PopcornView::dragLid() {
    Node* lid = node(Lid);
    frame_.follow(lid);
    if (StationFrame::overlaps(lid, node(LidSpot))) {
        if (!lidReturned)
            takeLidOff();
        else if (flameCovered)
            takeLidOffAgain();
    } else if (lidReturned && !flameCovered && StationFrame::overlaps(lid, node(Pot))) {
        if (boxFilled)
            closeFilledPot();
        else
            putLidOn();
    }
}

// Step 1: the first three tools and the kernel bag grow in.
void PopcornView::takeLidOff() {
    Node* lid = node(Lid);
    lid->setPosition(node(LidSpot)->getPosition());
    lid->setOpacity(254);
    frame_.praise(StationFrame::worldPosition(node(LidSpot)), 0.2f, Voice::Silent);
    lidDrag = 0;
    tool(1)->runAction(after(
        0.5f, seq({ScaleTo::create(0.2f, 1), playing("pop_up_close.mp3"), then([this] { ShowHint(2); })})));
    for (Node* n : {static_cast<Node*>(tool(2)), static_cast<Node*>(tool(3)), node(KernelBag)})
        n->runAction(after(0.5f, ScaleTo::create(0.2f, 1)));
}

// Step 3: the corn pops under the lid; the hob goes out when it is done.
void PopcornView::putLidOn() {
    Node* lid = node(Lid);
    lid->setOpacity(254);
    frame_.praise(StationFrame::worldPosition(lid), 0.2f, Voice::Silent);
    lidDrag = 0;
    lid->setPosition(kLidOnPot);

    Animation popping;
    for (int k = 1; k <= 15; ++k)
        popping.frames.push_back("PopCornView_CornAnim" + std::to_string(k) + ".png");
    popping.delayPerFrame = 0.4f;
    Sprite* corn = potContents(4);
    corn->setTexture("PopCornView_CornAnim1.png");
    corn->setPosition(174, 216);
    corn->runAction(after(1, seq({Animate::create(popping), then([this] {
                                      frame_.hobFire()->setVisible(false);
                                      node(Pot)->setOpacity(255);
                                      ShowHint(4);
                                  })})));
}

// The last lid: pot and lid leave, the box of popcorn stays for the finale.
void PopcornView::closeFilledPot() {
    Node* lid = node(Lid);
    lid->setOpacity(254);
    frame_.praise(StationFrame::worldPosition(lid), 0.2f, Voice::Silent);
    lidDrag = 0;
    lid->setPosition(kLidOnPotAside);
    for (Node* n : {node(Pot), lid}) n->runAction(after(0.5f, MoveBy::create(0.6f, {0, -900})));
    frame_.finishDish(2, 1.0f, kFinale);
}

// Step 6: with the flame covered the lid comes off once more, and the scoop is offered.
void PopcornView::takeLidOffAgain() {
    Node* lid = node(Lid);
    flameCovered = 0;
    lid->setPosition(node(LidSpot)->getPosition());
    lid->setOpacity(254);
    frame_.praise(StationFrame::worldPosition(node(LidSpot)), 0.2f, Voice::Silent);
    lidDrag = 0;
    tool(6)->runAction(after(0.5f, seq({ScaleTo::create(0.2f, 1), then([this] {
                                            tool(6)->setOpacity(255);
                                            ShowHint(2);
                                        })})));
}

// ---------------------------------------------------------------------------------------------
// Step 2: the ingredients, one tool at a time, and later the scoop

void PopcornView::dragTool() {
    int i = toolIndex;
    // The kernels are poured from their bag, which is what the finger carries.
    Node* carried = i == 3 ? node(KernelBag) : static_cast<Node*>(tool(i));
    if (const char* look = kToolLooks[i - 1].carried) tool(i)->setTexture(look);
    frame_.follow(carried, {}, 10);
    if (StationFrame::overlaps(carried, node(Pot))) useTool(i);
}

void PopcornView::useTool(int i) {
    // What each tool does once it is over the pot, in tool order.
    static constexpr void (PopcornView::*kUses[6])() = {
        &PopcornView::pourOil,    &PopcornView::shakeSalt,      &PopcornView::pourKernels,
        &PopcornView::pourButter, &PopcornView::shakeSprinkles, &PopcornView::scoopPopcorn};
    toolDrag = 0;
    (this->*kUses[i - 1])();
}

void PopcornView::offerTool(int i) {
    tool(i)->setOpacity(255);
    ShowHint(2);
}

void PopcornView::pourOil() {
    Sprite* oil = tool(1);
    Node* stream = node(OilStream);
    StationFrame::playSound("add_water.mp3");
    oil->setOpacity(254);
    oil->setTexture("BurgerView_UseTool6_1.png");
    oil->setPosition(776, 520);
    stream->setVisible(true);
    potContents(1)->runAction(growIn());
    oil->runAction(after(2, seq({then([oil, stream] {
                                     oil->setTexture("BurgerView_UseTool6.png");
                                     stream->setVisible(false);
                                 }),
                                 MoveBy::create(1, {1200, 0}), then([this] { offerTool(2); })})));
}

void PopcornView::shakeSalt() {
    Sprite* salt = tool(2);
    StationFrame::playSound("salt.mp3");
    salt->setOpacity(254);
    salt->setTexture("BurgerView_UseTool1_1.png");
    salt->setPosition(708, 630);
    saltParticles()->resetSystem();
    potContents(2)->runAction(growIn());
    salt->runAction(Repeat::create(
        seq({MoveBy::create(0.3f, {0, -30}), playing("salt.mp3"), MoveBy::create(0.3f, {0, 30})}), 3));
    salt->runAction(after(3, seq({then([salt] { salt->setTexture("BurgerView_UseTool1.png"); }),
                                  MoveBy::create(1, {1500, 9}), then([this] { offerTool(3); })})));
}

void PopcornView::pourKernels() {
    Node* bag = node(KernelBag);
    Node* kernels = node(Kernels);
    StationFrame::playSound("pour_seeds.mp3");
    tool(3)->setOpacity(254);
    bag->setPosition(754, 520);
    // Out of the tipped bag and into the pot, where they fall to the floor.
    StationFrame::moveToParent(kernels, node(Pot), {180, 346});
    kernels->runAction(seq({MoveBy::create(0.6f, {0, -200}), Hide::create()}));
    potContents(3)->runAction(growIn());
    bag->runAction(after(0.5f, seq({MoveBy::create(1, {1500, 0}), then([this] { offerTool(4); })})));
    tool(3)->runAction(after(1, ScaleTo::create(0.2f, 0)));
    tool(4)->runAction(after(1.5f, ScaleTo::create(0.2f, 1)));
}

void PopcornView::pourButter() {
    Sprite* boat = tool(4);
    Node* stream = node(PourStream);
    StationFrame::playSound("pour_seeds.mp3");
    boat->setOpacity(254);
    boat->setRotation(-60);
    boat->setPosition(756, 564);
    stream->setVisible(true);
    potContents(4)->runAction(growIn());
    boat->runAction(after(2, seq({RotateTo::create(0, 0), then([stream] { stream->setVisible(false); }),
                                  MoveBy::create(1, {1200, 0}), then([this] { offerTool(5); })})));
    tool(5)->runAction(after(1.5f, ScaleTo::create(0.2f, 1)));
}

// The shaker works upside down inside the pot; the butter shimmers as the sprinkles land.
void PopcornView::shakeSprinkles() {
    Sprite* shaker = tool(5);
    Sprite* inPot = sprite(ShakerInPot);
    StationFrame::playSound("pour_seeds.mp3");
    shaker->setOpacity(254);
    shaker->setVisible(false);
    inPot->setVisible(true);
    inPot->runAction(Repeat::create(seq({MoveBy::create(0.6f, {0, -50}), MoveBy::create(0.6f, {0, 50})}), 3));
    Animation shimmer;
    shimmer.frames = {"PopCornView_Item4.png", "PopCornView_Item4_1.png"};
    shimmer.delayPerFrame = 0.2f;
    shimmer.loops = 10;
    potContents(4)->runAction(Animate::create(shimmer));
    inPot->runAction(
        after(3, seq({MoveBy::create(0.5f, {0, 300}), MoveBy::create(0.5f, {1200, 0}), then([this] {
                          node(Lid)->setOpacity(255);
                          ShowHint(3);
                          lidReturned = 1;
                      })})));
}

// The scoop takes the popcorn out of the pot and empties it into the box.
void PopcornView::scoopPopcorn() {
    Sprite* scoop = tool(6);
    Sprite* inPot = sprite(ScoopInPot);
    StationFrame::playSound("Puzzle Put.mp3");
    scoop->setOpacity(254);
    scoop->setVisible(false);
    potContents(4)->setVisible(false);
    inPot->setVisible(true);
    node(BoxBack)->runAction(after(0.3f, MoveTo::create(0.5f, {688, 324})));
    // Lifted out of the pot, the scoop moves onto the layer from inside its own sequence: the
    // move keeps it and the rest of the sequence alive.
    inPot->runAction(
        after(0.5f, seq({MoveBy::create(0.5f, {0, 140}), then([this, inPot] {
                             StationFrame::moveToParent(inPot, this, {696, 525}, 5);
                             inPot->setTexture("PopcornView_Tool5.png");
                         }),
                         playing("Puzzle Put.mp3"), DelayTime::create(0.5f), MoveBy::create(1, {1500, 0})})));
    sprite(BoxPopcorn)->runAction(after(1, seq({Show::create(), then([this] {
                                                    node(Lid)->setOpacity(255);
                                                    boxFilled = 1;
                                                    ShowHint(3);
                                                })})));
}

// ---------------------------------------------------------------------------------------------
// Step 4: the pot aside, the lid riding on it

void PopcornView::dragPot() {
    Node* pot = node(Pot);
    frame_.follow(pot);
    frame_.follow(node(Lid), {0, 150});
    if (!StationFrame::overlaps(pot, node(PotSpot))) return;
    setPotAside();
}

void PopcornView::setPotAside() {
    Node* pot = node(Pot);
    pot->setPosition(kPotAside);
    node(Lid)->setPosition(kLidOnPotAside);
    node(LidSpot)->setPosition(1182, 216);
    pot->setOpacity(254);
    frame_.praise(StationFrame::worldPosition(pot), 0.2f, Voice::Silent);
    ShowHint(5);
    frame_.hobCap()->setOpacity(255);
    potDrag = 0;
}

// ---------------------------------------------------------------------------------------------
// Step 5: the hob cap over the flame

void PopcornView::dragHobCap() {
    Sprite* cap = frame_.hobCap();
    frame_.follow(cap, {}, 10);
    if (StationFrame::overlaps(cap, frame_.hobFire())) coverFlame();
}

void PopcornView::coverFlame() {
    Sprite* cap = frame_.hobCap();
    cap->setLocalZOrder(0);
    cap->setOpacity(254);
    frame_.hobFire()->setVisible(false);
    cap->setTexture("Comman_Cap1.png");
    cap->setPosition(688, 230);
    frame_.praise(StationFrame::worldPosition(cap), 0.2f, Voice::Silent);
    node(Lid)->setOpacity(255);
    flameCovered = 1;
    hobCapDrag = 0;
    ShowHint(3);
}

// ---------------------------------------------------------------------------------------------
// Hints

void PopcornView::ShowHint(int step) {
    switch (step) {
        case 1:
            frame_.showHand(node(Lid), node(LidSpot));
            break;
        case 2:
            frame_.hideHand();
            if (auto* t = frame_.firstPickable(Tool1, 6)) frame_.showHand(t, node(Pot));
            break;
        case 3: {
            Vec2 spot = StationFrame::worldPosition(node(LidSpot));
            if (flameCovered)
                frame_.showHand(kLidOnPotAside, spot);
            else if (boxFilled)
                frame_.showHand(spot, kLidOnPotAside);
            else
                frame_.showHand(spot, kLidOverPot);
            break;
        }
        case 4:
            frame_.showHand(node(Pot), node(PotSpot));
            break;
        case 5:
            frame_.showHand(frame_.hobCap(), frame_.hobFire());
            break;
        default:
            break;
    }
}
