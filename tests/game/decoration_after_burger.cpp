// Level 1 from the kitchen to the level-complete panel: the finished burger is decorated,
// photographed, shown with its stars, and Next moves on to level 2.
#include <gtest/gtest.h>

#include "burger_play.h"
#include "decoration_play.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/RendererFactory.h"
#include "screens/PopupEntry.h"
#include "screens/SettingPanel.h"

namespace {

class DecorationAfterBurger : public BurgerPlay {};

// The photo needs a renderer that draws; the kitchen part runs faster without one.
struct DrawingRenderer {
    DrawingRenderer() : before(engine::Director::instance().getRenderer()) {
        engine::Director::instance().setRenderer(sw.get());
    }
    ~DrawingRenderer() { engine::Director::instance().setRenderer(before); }
    std::unique_ptr<engine::Renderer> sw = engine::createSoftwareRenderer(1400, 768, {1400, 768});
    engine::Renderer* before;
};

TEST_F(DecorationAfterBurger, FinishedBurgerIsDressedPhotographedAndLeadsToLevelTwo) {
    engine::KeyValueStore::instance().setBoolForKey("isLevelOpen2", true);
    playUpToToppings();
    for (int i = 1; i <= 8; ++i) placeTopping(i);
    ASSERT_GT(placeTopBun(), 0);
    h->advance(2.0 + 2.0);  // the finished-dish card comes 2 s after the bun, and grows in
    engine::Button* go = DecorationPlay::findButton(*h, "Decorate_PopupYesBtn.png");
    ASSERT_NE(go, nullptr);
    h->tap(centre(go));
    h->advance(0.7 + 1.2);
    ASSERT_EQ(h->sceneClass(), "DecorationView");

    DrawingRenderer drawing;
    DecorationPlay p(h.get());
    ASSERT_NE(p.view, nullptr);
    EXPECT_EQ(p.view->dish->number, 1);
    p.closeStartPopup();
    p.dressAll(3);
    ASSERT_TRUE(p.view->doneButton->isVisible());
    p.pressDone();
    EXPECT_TRUE(p.view->photoTaken);
    h->advance(1.1 + 2.0);

    PopupEntry* last = nullptr;
    for (auto* n : p.view->getChildren())
        if (auto* e = dynamic_cast<PopupEntry*>(n)) last = e;
    ASSERT_NE(last, nullptr);
    ASSERT_NE(last->photo->getTexture(), nullptr) << "the card shows the photo";
    h->tap(centre(last->goButton));
    h->advance(2.0);
    ASSERT_NE(last->completePanel, nullptr);
    EXPECT_EQ(last->completePanel->completeLayer->getScale(), 1.0f);
    EXPECT_GE(last->starCount, 1);
    EXPECT_LE(last->starCount, 3);

    h->tap(centre(last->completePanel->nextButton));
    h->advance(1.5);
    EXPECT_EQ(whichLevel, 2);
    EXPECT_EQ(h->sceneClass(), "LoadingScreen");
}

}  // namespace
