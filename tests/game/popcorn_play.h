#pragma once
// Plays the popcorn station in the harness by touch alone, one step at a time, so each test can
// stop where the behaviour it checks begins.
#include <set>
#include <string>
#include <vector>

#include "station_play.h"
#include "stations/popcorn/PopcornView.h"

class PopcornPlay : public StationPlay<PopcornView> {
  protected:
    using P = PopcornView;
    PopcornPlay() : StationPlay("PopcornView", 7) {}

    Vec2 pot() const { return centre(view->node(P::Pot)); }
    Vec2 lidSpot() const { return StationFrame::worldPosition(view->node(P::LidSpot)); }

    // Each step played as the hint shows it, then the time its animation needs before the next
    // item is offered.
    void lidOff() {
        dragFromTo(centre(view->node(P::Lid)), lidSpot());
        h->advance(0.8);
    }
    void useTool(int i) {
        static constexpr double kBack[7] = {0, 3.1, 4.1, 1.8, 3.1, 4.1, 1.1};
        dragFromTo(centre(view->tool(i)), pot());
        h->advance(kBack[i]);
    }
    void addIngredients() {
        for (int i = 1; i <= 5; ++i) useTool(i);
    }
    double lidOn() {
        double taken = dragFromTo(centre(view->node(P::Lid)), {686, 486});
        h->advance(7.1);
        return taken;
    }
    void potAside() { dragFromTo(pot(), StationFrame::worldPosition(view->node(P::PotSpot))); }
    void coverFlame() { dragFromTo(centre(view->frame().hobCap()), centre(view->frame().hobFire())); }
    void lidOffAgain() {
        dragFromTo(centre(view->node(P::Lid)), lidSpot());
        h->advance(0.8);
    }
    double closePot() { return dragFromTo(centre(view->node(P::Lid)), PopcornView::kLidOnPotAside); }
    void playUpToTheScoop() {
        closeOpeningPopup();
        lidOff();
        addIngredients();
        lidOn();
        potAside();
        coverFlame();
        lidOffAgain();
    }

    // What a touch on each draggable item picks up right now (a touch that lifts where it began
    // is a drop outside every target).
    Set pickable() override {
        std::vector<station_play::Candidate> candidates = {{"lid", view->node(P::Lid)}};
        for (int i = 1; i <= 6; ++i) candidates.push_back({"tool" + std::to_string(i), view->tool(i)});
        candidates.push_back({"bag", view->node(P::KernelBag)});
        candidates.push_back({"pot", view->node(P::Pot)});
        candidates.push_back({"hobCap", view->frame().hobCap()});
        return pickableOf(candidates);
    }
    std::vector<std::string> dragging() const override {
        std::vector<std::string> d;
        if (view->lidDrag) d.push_back("lid");
        if (view->toolDrag) d.push_back("tool" + std::to_string(view->toolIndex));
        if (view->potDrag) d.push_back("pot");
        if (view->hobCapDrag) d.push_back("hobCap");
        return d;
    }
};
