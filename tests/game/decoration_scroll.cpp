// Scrolling the decoration lists by finger: a drag scrolls and chooses nothing, the ends bounce
// back, a tap still chooses, and only what is shown in the list window can be chosen.
#include <gtest/gtest.h>

#include "decoration_play.h"

namespace {

using engine::Vec2;

class DecorationScroll : public ::testing::Test {
  protected:
    void SetUp() override {
        p = std::make_unique<DecorationPlay>(2);
        ASSERT_NE(p->view, nullptr);
        p->closeStartPopup();
        list = p->view->itemLists[0];
        maxOffset = list->getInnerContainerSize().height - list->getContentSize().height;
    }
    Vec2 itemCentre(int j) const { return DecorationPlay::centre(p->view->itemButtons[0][j - 1]); }
    bool anyChosen() const {
        for (auto* b : p->view->itemButtons[0])
            if (b->getNumberOfRunningActions() > 0) return true;
        return p->view->useItems[0]->isVisible();
    }

    std::unique_ptr<DecorationPlay> p;
    engine::ScrollView* list = nullptr;
    float maxOffset = 0;
};

TEST_F(DecorationScroll, DragStartingOnAnItemScrollsAndChoosesNothing) {
    const Vec2 start = itemCentre(2);
    const double t0 = p->h->time();
    p->h->drag(start, start + Vec2{0, 200}, 0.5, 30);
    EXPECT_FALSE(anyChosen());
    EXPECT_EQ(p->effectCount("tap button.mp3", t0), 0);
    p->h->advance(1.5);
    EXPECT_GT(list->scrollOffset(), 100.0f) << "the list followed the finger up";
    EXPECT_LE(list->scrollOffset(), maxOffset);
    EXPECT_FALSE(anyChosen());

    // Now a plain tap chooses the item that scrolled under the finger.
    int under = 0;
    for (int j = 1; j <= 10; ++j)
        if (p->view->itemButtons[0][j - 1]->worldBoundingBox().containsPoint(start)) under = j;
    ASSERT_GT(under, 2);
    p->h->tap(start);
    p->h->step();
    EXPECT_EQ(p->view->useItems[0]->getFileName(), "DV2_UseItem1_" + std::to_string(under) + ".png");
}

TEST_F(DecorationScroll, PullingPastEitherEndBouncesBack) {
    const Vec2 mid = DecorationPlay::centre(list);
    // Past the top: the list follows a little, then returns to its top.
    p->h->touchDown(mid);
    for (int i = 1; i <= 20; ++i) {
        p->h->touchMove(mid - Vec2{0, 8.0f * i});
        p->h->step();
    }
    EXPECT_LT(list->scrollOffset(), 0.0f) << "bounce lets the list go past its top while held";
    p->h->touchUp(mid - Vec2{0, 160});
    p->h->advance(1.5);
    EXPECT_NEAR(list->scrollOffset(), 0.0f, 0.5f);

    // A fast fling up runs into the bottom end and settles there.
    p->h->drag(mid - Vec2{0, 200}, mid + Vec2{0, 250}, 0.1, 6);
    p->h->drag(mid - Vec2{0, 200}, mid + Vec2{0, 250}, 0.1, 6);
    p->h->drag(mid - Vec2{0, 200}, mid + Vec2{0, 250}, 0.1, 6);
    p->h->advance(3.0);
    EXPECT_NEAR(list->scrollOffset(), maxOffset, 0.5f);
    EXPECT_FALSE(anyChosen());
}

TEST_F(DecorationScroll, ATapWithATremblingFingerStillChooses) {
    const Vec2 at = itemCentre(3);
    p->h->touchDown(at);
    p->h->step();
    p->h->touchMove(at + Vec2{2, -2});
    p->h->step();
    p->h->touchUp(at + Vec2{2, -2});
    p->h->step();
    EXPECT_EQ(p->view->useItems[0]->getFileName(), "DV2_UseItem1_3.png");
    EXPECT_TRUE(p->view->useItems[0]->isVisible());
}

TEST_F(DecorationScroll, OnlyTheShownListsVisibleItemsCanBeChosen) {
    // Hidden lists lie under the shown one: a tap reaches category 1 only.
    p->h->tap(itemCentre(1));
    p->h->step();
    EXPECT_TRUE(p->view->useItems[0]->isVisible());
    for (int k = 2; k <= 5; ++k) EXPECT_FALSE(p->view->useItems[k - 1]->isVisible()) << "category " << k;

    // An item scrolled out of the list window is clipped away and cannot be hit.
    const engine::Rect win = list->worldBoundingBox();
    engine::Button* below = nullptr;
    for (auto* b : p->view->itemButtons[0])
        if (!below && b->worldBoundingBox().getMidY() < win.getMinY() - 20) below = b;
    ASSERT_NE(below, nullptr);
    const double t0 = p->h->time();
    p->h->tap(DecorationPlay::centre(below));
    p->h->step();
    EXPECT_EQ(below->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(p->effectCount("tap button.mp3", t0), 0);
}

}  // namespace
