#pragma once
// Plays the pasta station in the harness by touch alone, one step at a time, so each test can
// stop where the behaviour it checks begins.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "station_play.h"
#include "stations/pasta/PastaView.h"

class PastaPlay : public StationPlay<PastaView> {
  protected:
    using P = PastaView;
    PastaPlay() : StationPlay("PastaView", 3) {}

    Vec2 pot() const { return centre(view->node(P::PotBack)); }
    Vec2 pan() const { return centre(view->node(P::PanBack)); }

    // Boil tools ride 50 above the finger, the plate and fry tools 60: aim that far below.
    double boil(int i) {
        static constexpr double kNext[5] = {0, 4.3, 4.3, 4.2, 5.2};
        double taken = dragFromTo(centre(view->boilThumb(i)), pot() - Vec2{0, 50});
        h->advance(kNext[i]);
        return taken;
    }
    double tipPlate() {
        double taken = dragFromTo(centre(view->sprite(P::RawPastaPlate)), pot() - Vec2{0, 60});
        h->advance(4.8);
        return taken;
    }
    void playBoilStage() {
        closeOpeningPopup();
        for (int i = 1; i <= 3; ++i) boil(i);
        tipPlate();
        boil(P::Scoop);
    }
    // Each fry tool's wait until the next one is offered (a page turn takes longer).
    double fry(int i) {
        static constexpr double kNext[15] = {0,   3.5, 2.5, 2.5, 4.4, 2.5, 4.4, 4.7,
                                             2.5, 4.4, 2.4, 2.4, 2.4, 4.5, 0};
        bool isSpoon = i == P::SpoonTool1 || i == P::SpoonTool2;
        Vec2 from = centre(isSpoon ? view->spoon(i - P::SpoonTool1 + 1) : view->fryTool(i));
        double taken = dragFromTo(from, isSpoon ? pan() : pan() - Vec2{0, 60});
        h->advance(kNext[i]);
        return taken;
    }
    void playUpToStirring() {
        playBoilStage();
        for (int i = 1; i <= 13; ++i) fry(i);
    }
    // `moves` touch moves, one a frame, wiggling on the stirring zone (or, with inside false,
    // well away from it).
    void stir(int moves, bool inside = true, bool lift = true) {
        Vec2 spot = inside ? centre(view->node(P::StirZone)) : Vec2{1250, 650};
        station_play::wiggle(*h, centre(view->fryTool(P::Spatula)), spot, moves, lift);
    }
    void stirToTheEnd() {
        stir(300);
        h->advance(0.5);  // the garnish bowl grows in
    }
    double tipGarnish() {
        double taken = dragFromTo(centre(view->sprite(P::GarnishBowl)), pan());
        h->advance(2.9);
        return taken;
    }
    double scoopIntoPan() {
        double taken = dragFromTo(centre(view->boilThumb(P::Scoop)), pan() - Vec2{0, 50});
        h->advance(2.9);
        return taken;
    }
    void playUpToSecondStir() {
        playUpToStirring();
        stirToTheEnd();
        tipGarnish();
        scoopIntoPan();
    }

    // What a touch on each draggable item picks up right now.
    Set pickable() override {
        std::vector<station_play::Candidate> candidates;
        for (int i = 1; i <= 4; ++i) candidates.push_back({kBoilNames[i], view->boilThumb(i)});
        candidates.push_back({"plate", view->sprite(P::RawPastaPlate)});
        for (int i = 1; i <= 14; ++i) candidates.push_back({kFryNames[i], view->fryTool(i)});
        for (int s = 1; s <= 2; ++s) candidates.push_back({"spoon" + std::to_string(s), view->spoon(s)});
        candidates.push_back({"garnish", view->sprite(P::GarnishBowl)});
        return pickableOf(candidates);
    }
    std::vector<std::string> dragging() const override {
        std::vector<std::string> d;
        if (view->boilToolDrag) d.push_back(kBoilNames[view->boilToolIndex]);
        if (view->plateDrag) d.push_back("plate");
        if (view->fryToolDrag) d.push_back(kFryNames[view->fryToolIndex]);
        if (view->garnishDrag) d.push_back("garnish");
        return d;
    }
    static constexpr const char* kBoilNames[5] = {"", "oil", "salt", "water", "scoop"};
    static constexpr const char* kFryNames[15] = {"",      "jug",   "bowl1", "bowl2", "bowl3",
                                                  "bowl4", "bowl5", "fsalt", "bowl6", "bowl7",
                                                  "herbs", "chili", "sauce", "cream", "spatula"};

    // The hint hand's slide, read the way a child watches it: it slides, rests at the target
    // while it fades, and jumps back to where it starts. nullopt when no hand is out.
    struct Slide {
        Vec2 from, to;
    };
    std::optional<Slide> handSlide() {
        auto* hand = Pasta_Hint->hand;
        Vec2 prev = hand->getPosition();
        for (int f = 0; f < 100 && prev != Hand_Indication::kParked; ++f) {
            h->step();
            Vec2 now = hand->getPosition();
            if (now == Hand_Indication::kParked) break;
            if (now.distance(prev) > 30) return Slide{now, prev};
            prev = now;
        }
        return std::nullopt;
    }
};
