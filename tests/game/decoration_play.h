#pragma once
// Opens the decoration scene for one dish in the harness and dresses it by touch: categories
// and items are reached by dragging their lists the way a child would.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/GameState.h"
#include "decoration/DecorationView.h"
#include "engine/core/EventLog.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

class DecorationPlay {
  public:
    using Vec2 = engine::Vec2;

    explicit DecorationPlay(int dishNo, bool software = false, std::string dataDir = "") {
        engine::Harness::Options o;
        o.assetsDir = BRIMBEL_ASSET_DIR;
        o.softwareRenderer = software;
        o.dataDir = std::move(dataDir);
        owned_ = std::make_unique<engine::Harness>(o);
        h = owned_.get();
        resetGameState();
        whichLevel = dishNo;
        DecorationViewNo = dishNo;
        engine::Director::instance().runWithScene(DecorationView::createScene());
        h->step();
        view = dynamic_cast<DecorationView*>(h->findByClass("DecorationView"));
    }
    // Plays on in a harness whose game has just arrived in the decoration scene.
    explicit DecorationPlay(engine::Harness* running) : h(running) {
        view = dynamic_cast<DecorationView*>(h->findByClass("DecorationView"));
    }

    static Vec2 centre(const engine::Node* n) {
        engine::Rect r = n->worldBoundingBox();
        return {r.getMidX(), r.getMidY()};
    }

    static engine::Button* findButton(engine::Harness& h, const std::string& picture) {
        return dynamic_cast<engine::Button*>(h.findFirst([&](engine::Node* n) {
            auto* b = dynamic_cast<engine::Button*>(n);
            return b && b->getNormalFile() == picture && b->worldBoundingBox().size.width > 0;
        }));
    }

    // The start card grows in at 1.5 s; its go button fades it away.
    void closeStartPopup() {
        h->advance(1.9);
        engine::Button* go = findButton(*h, "Decorate_PopupYesBtn.png");
        ASSERT_NE(go, nullptr);
        h->tap(centre(go));
        h->advance(1.0);
    }

    // Drags the list slowly until the centre of `button` lies well inside its window (a child
    // taps the middle of a picture), then lets it settle.
    void bringIntoView(engine::ScrollView* list, engine::Node* button) {
        constexpr float kMargin = 35;
        for (int tries = 0; tries < 12; ++tries) {
            const engine::Rect win = list->worldBoundingBox();
            const float y = centre(button).y;
            float dy = 0;
            if (y > win.getMaxY() - kMargin)
                dy = -(y - (win.getMaxY() - kMargin) + 20);
            else if (y < win.getMinY() + kMargin)
                dy = win.getMinY() + kMargin - y + 20;
            if (dy == 0) return;
            dy = std::clamp(dy, -250.0f, 250.0f);
            const Vec2 from{win.getMidX() + 40, win.getMidY() - dy / 2};
            // Slow drag with a pause before lifting: no fling, the list stays where it is left.
            h->touchDown(from);
            for (int i = 1; i <= 30; ++i) {
                h->touchMove(from + Vec2{0, dy * float(i) / 30});
                h->step();
            }
            h->step(10);
            h->touchUp(from + Vec2{0, dy});
            h->advance(1.0);
        }
        FAIL() << "list never brought its button into view";
    }

    void tapCategory(int k) {
        engine::Button* b = view->categoryButtons[k - 1];
        bringIntoView(view->categoryList, b);
        h->tap(centre(b));
        h->step();
    }

    void tapItem(int k, int j) {
        engine::Button* b = view->itemButtons[k - 1][j - 1];
        bringIntoView(view->itemLists[k - 1], b);
        h->tap(centre(b));
        h->step();
    }

    // Chooses item `item` in every category, in order.
    void dressAll(int item = 1) {
        for (int k = 1; k <= view->dish->categoryCount; ++k) {
            tapCategory(k);
            tapItem(k, std::min<int>(item, int(view->itemButtons[k - 1].size())));
            h->advance(0.6);
        }
    }

    void pressDone() {
        h->tap(centre(view->doneButton));
        h->step();
    }

    int effectCount(const std::string& file, double since = 0) const {
        int n = 0;
        for (const auto& e : engine::EventLog::instance().events())
            if (e.type == "effect" && e.t >= since && e.fields.value("file", "") == file) ++n;
        return n;
    }

    engine::Harness* h = nullptr;
    DecorationView* view = nullptr;

  private:
    std::unique_ptr<engine::Harness> owned_;
};
