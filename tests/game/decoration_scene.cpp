// The decoration scene per dish: its lists and pictures as each dish lays them out, and how
// choices change the dish.
#include <algorithm>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/Hand_Indication.h"
#include "decoration_play.h"
#include "screens/PopupEntry.h"
#include "screens/SettingPanel.h"

namespace {

// Checks the decoration scene from its opening layout to the level-complete panel. The layout test
// compares each dish with a table written out by hand; the others play the scene by touch through
// DecorationPlay, which drags a list until the wanted button can be tapped. A choice in a category
// changes that category's picture on the dish, and Done appears once all categories have been
// used. Categories and items are numbered from 1 while the arrays start at 0, hence the many k -
// 1. Sounds are counted from a noted time, so that earlier ones are left out.
std::string fmt(const char* f, int a, int b, int c = 0) {
    char buf[64];
    // Formats with only two numbers ignore the third: "DV%d_MainIcon%d.png" with 2 and 3 gives
    // "DV2_MainIcon3.png".
    std::snprintf(buf, sizeof buf, f, a, b, c);
    return buf;
}

// What one dish should look like when its scene opens. The vectors other than `base` hold one
// entry per category, with category k at index k - 1.
struct DishLayout {
    int dish;
    int categories;
    // The y of the first category button, and the height of the scrolled content. Buttons follow
    // 130 apart: dish 2 starts at 630 and its fifth is at 630 - 4 * 130 = 110.
    float categoryTop, categoryInner;
    std::vector<int> items;
    // The same pair for each item list, where buttons are 120 apart: ten items from 1150 end at
    // 1150 - 9 * 120 = 70.
    std::vector<float> itemTop, itemInner;
    // Where each category's chosen picture rests in the dish layer.
    std::vector<engine::Vec2> useAt;
    // Pictures that are part of the dish before any choice, in the order the scene keeps them;
    // dish 1 has none.
    std::vector<const char*> base;
};

// Written out from the dish table by hand, not from the scene's own data.
const std::vector<DishLayout> kLayouts = {
    {1,
     7,
     870,
     940,
     {5, 5, 5, 5, 5, 5, 5},
     {550, 550, 550, 550, 550, 550, 550},
     {600, 600, 600, 600, 600, 600, 600},
     {{696, 258}, {696, 272}, {696, 276}, {700, 298}, {698, 306}, {702, 312}, {692, 420}},
     {}},
    {2,
     5,
     630,
     730,
     {10, 10, 10, 10, 10},
     {1150, 1150, 1150, 1150, 1150},
     {1200, 1200, 1200, 1200, 1200},
     {{706, 272}, {712, 272}, {712, 256}, {704, 292}, {712, 338}},
     {"Decoration_Donut.png"}},
    {3,
     5,
     620,
     730,
     {10, 5, 5, 5, 10},
     {1150, 530, 530, 530, 1150},
     {1200, 500, 600, 600, 1200},
     {{696, 270}, {694, 274}, {696, 262}, {696, 262}, {718, 344}},
     {"Decorate_PastaPlate.png", "Decorate_PastaSos.png"}},
    {4,
     6,
     740,
     830,
     {8, 10, 10, 10, 8, 8},
     {880, 1150, 1150, 1150, 880, 880},
     {930, 1200, 1200, 1200, 930, 930},
     {{702, 276}, {716, 284}, {700, 314}, {712, 292}, {696, 304}, {702, 302}},
     {"PlayArea5_PizzaUse.png"}},
    {5,
     5,
     740,
     830,
     {10, 10, 10, 10, 10},
     {1150, 1150, 1150, 1150, 1150},
     {1200, 1200, 1200, 1200, 1200},
     {{708, 336}, {708, 342}, {708, 342}, {708, 450}, {702, 494}},
     {"Decoration_PanCakeUse.png"}},
    {6,
     6,
     740,
     830,
     {10, 10, 10, 10, 10, 10},
     {1150, 1150, 1150, 1150, 1150, 1150},
     {1200, 1200, 1200, 1200, 1200, 1200},
     {{708, 374}, {712, 390}, {702, 410}, {704, 408}, {730, 314}, {722, 574}},
     {"DV6_BowlBack.png", "DV6_UseItem1_0.png"}},
    {7,
     6,
     740,
     830,
     {10, 5, 10, 10, 10, 10},
     {1150, 650, 1150, 1150, 1150, 1150},
     {1200, 700, 1200, 1200, 1200, 1200},
     {{698, 322}, {716, 446}, {504, 384}, {870, 340}, {958, 474}, {852, 452}},
     {"DecorationPopcornPlate.png", "PopcornBoxBack.png"}},
};

class DecorationLayout : public ::testing::TestWithParam<DishLayout> {};

TEST_P(DecorationLayout, ListsAndPicturesFollowTheDish) {
    const DishLayout& L = GetParam();
    DecorationPlay p(L.dish);
    ASSERT_NE(p.view, nullptr);
    DecorationView* v = p.view;
    EXPECT_EQ(v->dish->number, L.dish);

    // Category list in the left panel.
    ASSERT_NE(v->categoryList, nullptr);
    EXPECT_EQ(v->categoryList->getParent(), v->leftPanel);
    EXPECT_EQ(v->categoryList->getPosition(), engine::Vec2(-20, 50));
    EXPECT_EQ(v->categoryList->getContentSize(), engine::Size(200, 570));
    EXPECT_EQ(v->categoryList->getInnerContainerSize().height, L.categoryInner);
    EXPECT_EQ(v->categoryList->getLocalZOrder(), 5);
    // Buttons must be the only children of the scrolled content, as anything else placed there
    // would raise this count.
    EXPECT_EQ(v->categoryList->getInnerContainer()->getChildrenCount(), size_t(L.categories));
    for (int k = 1; k <= L.categories; ++k) {
        engine::Button* b = v->categoryButtons[k - 1];
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getNormalFile(), fmt("DV%d_MainIcon%d.png", L.dish, k));
        EXPECT_EQ(b->getTag(), k);
        EXPECT_EQ(b->getPosition(), engine::Vec2(120, L.categoryTop - 130 * (k - 1))) << "category " << k;
        // Only dish 1 opens its categories one by one: all but the first start dimmed to 150 and
        // deaf to touch.
        const bool locked = L.dish == 1 && k > 1;
        EXPECT_EQ(b->isTouchEnabled(), !locked);
        EXPECT_EQ(b->getOpacity(), locked ? 150 : 255);
        // Relies on the separator line being the last child added to each category button.
        auto* line = dynamic_cast<engine::Button*>(b->getChildren().back());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->getNormalFile(), "PanelLine.png");
        EXPECT_EQ(line->getPosition(),
                  engine::Vec2(b->getContentSize().width / 2, b->getContentSize().height / 2 - 50));
    }
    // Slots beyond the dish's own categories stay null, so code that walks the whole array has to
    // test each entry.
    for (int k = L.categories + 1; k <= DecorationView::kMaxCategories; ++k)
        EXPECT_EQ(v->categoryButtons[k - 1], nullptr);

    // One item list per category in the right panel, only the first shown.
    for (int k = 1; k <= L.categories; ++k) {
        engine::ScrollView* list = v->itemLists[k - 1];
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getParent(), v->rightPanel);
        EXPECT_EQ(list->getPosition(), engine::Vec2(-20, 50));
        EXPECT_EQ(list->getContentSize(), engine::Size(200, 570));
        // A list shorter than its window is as tall as the window.
        EXPECT_EQ(list->getInnerContainerSize().height, std::max(L.itemInner[k - 1], 570.0f))
            << "category " << k;
        EXPECT_EQ(list->isVisible(), k == 1);
        ASSERT_EQ(v->itemButtons[k - 1].size(), size_t(L.items[k - 1])) << "category " << k;
        for (int j = 1; j <= L.items[k - 1]; ++j) {
            engine::Button* b = v->itemButtons[k - 1][j - 1];
            EXPECT_EQ(b->getNormalFile(), fmt("DV%d_ItemThumb%d_%d.png", L.dish, k, j));
            EXPECT_EQ(b->getTag(), j);
            EXPECT_EQ(b->getParent(), list->getInnerContainer());
            // Dish 3, category 2, for example, has five items running from 530 down to 530 - 4 *
            // 120 = 50.
            EXPECT_EQ(b->getPosition(), engine::Vec2(120, L.itemTop[k - 1] - 120 * (j - 1)));
        }
    }

    // The dish: base pictures, then one use item per category, all in the dish layer.
    std::vector<std::string> basesFound;
    // Comparing the names as one vector checks their number and order as well.
    for (auto* s : v->basePictures) basesFound.push_back(s->getFileName());
    EXPECT_EQ(basesFound, std::vector<std::string>(L.base.begin(), L.base.end()));
    for (int k = 1; k <= L.categories; ++k) {
        engine::Sprite* item = v->useItems[k - 1];
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getParent(), v->dishLayer);
        EXPECT_EQ(item->getPosition(), L.useAt[k - 1]);
        // Dish 7 opens with its first two categories already showing picture 0. Elsewhere the item
        // is hidden and holds picture 1 until a choice is made.
        const bool fromStart = L.dish == 7 && k <= 2;
        EXPECT_EQ(item->isVisible(), fromStart) << "category " << k;
        EXPECT_EQ(item->getFileName(), fmt("DV%d_UseItem%d_%d.png", L.dish, k, fromStart ? 0 : 1));
    }
    EXPECT_FALSE(v->doneButton->isVisible());
    EXPECT_EQ(v->doneButton->getPosition(), engine::Vec2(1194, 602));
    EXPECT_EQ(DecorationSetting->menuButton->getPosition(), engine::Vec2(270, 568));
    // 3 stands for the start card here; the card after Done sets 4.
    EXPECT_EQ(PopupType, 3);
    EXPECT_EQ(DecorationEntry->getParent(), v);
    // Compare the last card, which comes in at 20.
    EXPECT_EQ(DecorationEntry->getLocalZOrder(), 101);
}

// Names each case after its dish number, so a failure reads Dish3 and not just an index.
INSTANTIATE_TEST_SUITE_P(EveryDish, DecorationLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return "Dish" + std::to_string(info.param.dish); });

// Dish 1 opens its categories one after the other, and its waiting top bun follows the
// choice in category 1 and goes on top at the end.
TEST(DecorationDish1, CategoriesUnlockInOrderAndTheExtraPictureFollows) {
    DecorationPlay p(1);
    p.closeStartPopup();
    DecorationView* v = p.view;
    ASSERT_NE(v->topPicture, nullptr);
    EXPECT_EQ(v->topPicture->getFileName(), "DV1_UseItem1_1_1.png");
    // The bun's waiting place, away from the dish; it must stay here until category 7 is used.
    EXPECT_EQ(v->topPicture->getPosition(), engine::Vec2(942, 194));

    // Locked: no reaction, list 2 stays hidden.
    p.tapCategory(2);
    EXPECT_FALSE(v->itemLists[1]->isVisible());
    // The tap lands on the locked button but changes neither the shown list nor the current
    // category.
    EXPECT_EQ(v->currentCategory, 1);

    p.tapItem(1, 3);
    // The last number follows the item chosen in category 1, so item 3 gives ..._1_3.
    EXPECT_EQ(v->topPicture->getFileName(), "DV1_UseItem1_1_3.png");
    EXPECT_EQ(v->categoryButtons[1]->getOpacity(), 255);
    EXPECT_TRUE(v->categoryButtons[1]->isTouchEnabled());
    // One choice opens just the next category; the third is still locked.
    EXPECT_EQ(v->categoryButtons[2]->getOpacity(), 150);

    // Each pass depends on the one before, as choosing in category k is what opens category k + 1.
    for (int k = 2; k <= 6; ++k) {
        p.tapCategory(k);
        ASSERT_TRUE(v->itemLists[k - 1]->isVisible()) << "category " << k;
        p.tapItem(k, 2);
        p.h->advance(0.6);
    }
    EXPECT_TRUE(v->categoryButtons[6]->isTouchEnabled());
    EXPECT_FALSE(v->doneButton->isVisible());
    // Six of seven categories are done and the bun has not moved yet.
    EXPECT_EQ(v->topPicture->getPosition(), engine::Vec2(942, 194));

    p.tapCategory(7);
    p.tapItem(7, 5);
    EXPECT_TRUE(v->doneButton->isVisible());
    // Read straight after the tap, with no extra time given: the bun is already in its final place
    // above the dish.
    EXPECT_EQ(v->topPicture->getPosition(), engine::Vec2(696, 378));
    // Choices in the later categories have not changed the bun picked by category 1.
    EXPECT_EQ(v->topPicture->getFileName(), "DV1_UseItem1_1_3.png");
}

// The Done button waits for every category, whichever order the child takes.
TEST(DecorationDone, ShownOnlyOnceEveryCategoryIsUsed) {
    // Dish 1 is not in this list because its locked categories cannot be used in reverse order.
    for (int dish : {2, 4, 6}) {
        SCOPED_TRACE(dish);
        DecorationPlay p(dish);
        p.closeStartPopup();
        const int K = p.view->dish->categoryCount;
        // Runs from the last category to the first, so a Done button tied to the last category
        // alone would show up too early and fail.
        for (int k = K; k >= 1; --k) {
            EXPECT_FALSE(p.view->doneButton->isVisible()) << "before category " << k;
            p.tapCategory(k);
            p.tapItem(k, 1);
        }
        EXPECT_TRUE(p.view->doneButton->isVisible());
    }
}

// Part of Done lies over the right item list; a press there is Done's, not the list's.
TEST(DecorationDone, TheWholeVisibleButtonWorksAlsoWhereItCoversTheItemList) {
    for (int dish : {1, 5}) {
        SCOPED_TRACE(dish);
        DecorationPlay p(dish);
        p.closeStartPopup();
        // Leaves the last category selected, so its list is the visible one looked for below.
        p.dressAll();
        DecorationView* v = p.view;
        ASSERT_TRUE(v->doneButton->isVisible());
        const engine::ScrollView* shown = nullptr;
        for (auto* list : v->itemLists)
            if (list && list->isVisible()) shown = list;
        ASSERT_NE(shown, nullptr);
        engine::Rect done = v->doneButton->worldBoundingBox();
        engine::Rect list = shown->worldBoundingBox();
        // Without an overlap the tap below would prove nothing, so the test stops here if the
        // layout ever changes that way.
        ASSERT_TRUE(done.intersectsRect(list)) << "the fixture needs the overlap";
        // The middle of the overlap.
        const float x0 = std::max(done.getMinX(), list.getMinX()), x1 = std::min(done.getMaxX(), list.getMaxX());
        const float y0 = std::max(done.getMinY(), list.getMinY()), y1 = std::min(done.getMaxY(), list.getMaxY());
        // effectCount() takes only sounds at or after this time, which leaves out the taps made
        // while dressing.
        const double t0 = p.h->time();
        // The overlap runs from the larger of the two minimums to the smaller of the two maximums
        // on each axis; the tap goes to its middle.
        p.h->tap({(x0 + x1) / 2, (y0 + y1) / 2});
        p.h->step();
        // A press leaves Done one step below full opacity, which tells it from a button that was
        // not touched.
        EXPECT_EQ(v->doneButton->getOpacity(), 254) << "Done was pressed";
        // Exactly one sound also shows that no item button under Done reacted to the same tap.
        EXPECT_EQ(p.effectCount("tap button.mp3", t0), 1);
    }
}

TEST(DecorationChoice, SecondChoiceSwapsAndBurstsAgainSameChoiceDoesNothing) {
    DecorationPlay p(2);
    p.closeStartPopup();
    DecorationView* v = p.view;
    // The picture for category 1. The same sprite is kept through all choices; only its file
    // changes.
    engine::Sprite* item = v->useItems[0];

    double t0 = p.h->time();
    p.tapItem(1, 2);
    EXPECT_TRUE(item->isVisible());
    EXPECT_EQ(item->getFileName(), "DV2_UseItem1_2.png");
    EXPECT_GT(item->getNumberOfRunningActions(), 0u) << "the item hops in";
    EXPECT_GT(v->itemButtons[0][1]->getNumberOfRunningActions(), 0u) << "the chosen thumb pulses";
    EXPECT_EQ(p.effectCount("tap button.mp3", t0), 1);
    EXPECT_EQ(p.effectCount("tool_particle.mp3", t0), 1);
    // Remembered so that the later checks can tell a new burst, which has another emitter, from
    // the old one still being there.
    engine::ParticleSystem* firstBurst = Decoration_Hint->toolEmitter;
    ASSERT_NE(firstBurst, nullptr);
    // Lets the hop finish; otherwise the check for no running actions after the repeated tap could
    // see the first hop.
    p.h->advance(0.6);
    EXPECT_EQ(item->getPosition(), engine::Vec2(706, 272)) << "the hop ends in place";

    // The same item again: nothing at all.
    t0 = p.h->time();
    p.tapItem(1, 2);
    // Not even the tap sound is played, so the repeat is dropped before any effect starts.
    EXPECT_EQ(p.effectCount("tap button.mp3", t0), 0);
    EXPECT_EQ(p.effectCount("tool_particle.mp3", t0), 0);
    EXPECT_EQ(Decoration_Hint->toolEmitter, firstBurst);
    EXPECT_EQ(item->getNumberOfRunningActions(), 0u);

    // Another item of the same category: new picture, hop and burst; the old thumb rests.
    t0 = p.h->time();
    p.tapItem(1, 5);
    EXPECT_EQ(item->getFileName(), "DV2_UseItem1_5.png");
    EXPECT_GT(item->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(p.effectCount("tap button.mp3", t0), 1);
    EXPECT_EQ(p.effectCount("tool_particle.mp3", t0), 1);
    EXPECT_NE(Decoration_Hint->toolEmitter, firstBurst);
    EXPECT_EQ(v->itemButtons[0][1]->getNumberOfRunningActions(), 0u);
    // A pulse stopped halfway would leave the thumb at an odd size, so its scale has to be reset
    // as well.
    EXPECT_EQ(v->itemButtons[0][1]->getScale(), 1.0f);
    EXPECT_GT(v->itemButtons[0][4]->getNumberOfRunningActions(), 0u);
}

TEST(DecorationChoice, CategoryButtonSelectsItsListOnce) {
    DecorationPlay p(3);
    p.closeStartPopup();
    DecorationView* v = p.view;
    double t0 = p.h->time();
    p.tapCategory(3);
    EXPECT_EQ(v->currentCategory, 3);
    // Exactly one list may be visible, since all of them lie at the same place in the right panel.
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(v->itemLists[k - 1]->isVisible(), k == 3);
    EXPECT_GT(v->categoryButtons[2]->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(p.effectCount("tap button.mp3", t0), 1);

    t0 = p.h->time();
    p.tapCategory(3);
    EXPECT_EQ(p.effectCount("tap button.mp3", t0), 0) << "the selected category does not react again";

    p.tapCategory(1);
    // Moving to another category has to stop the old button's pulse and restore its size.
    EXPECT_EQ(v->categoryButtons[2]->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(v->categoryButtons[2]->getScale(), 1.0f);
    EXPECT_TRUE(v->itemLists[0]->isVisible());
    EXPECT_FALSE(v->itemLists[2]->isVisible());
}

// Dishes 5 and 6 start on a plain version of the dish that the first category replaces.
TEST(DecorationChoice, FirstCategoryHidesThePlainDish) {
    for (auto [dish, plain] :
         {std::pair{5, "Decoration_PanCakeUse.png"}, std::pair{6, "DV6_UseItem1_0.png"}}) {
        SCOPED_TRACE(dish);
        DecorationPlay p(dish);
        p.closeStartPopup();
        engine::Sprite* base = nullptr;
        // Found by name because dish 6 has two base pictures, and the back of the bowl is not the
        // one to be replaced.
        for (auto* s : p.view->basePictures)
            if (s->getFileName() == plain) base = s;
        ASSERT_NE(base, nullptr);
        // Category 2 goes first: after category 1 the plain dish is hidden, and this could no
        // longer be checked.
        p.tapCategory(2);
        p.tapItem(2, 1);
        EXPECT_TRUE(base->isVisible()) << "other categories keep it";
        p.tapCategory(1);
        p.tapItem(1, 4);
        EXPECT_FALSE(base->isVisible());
    }
}

TEST(DecorationChoice, PopcornItemsAppearWithoutHop) {
    DecorationPlay p(7);
    p.closeStartPopup();
    DecorationView* v = p.view;
    EXPECT_TRUE(v->useItems[0]->isVisible());
    EXPECT_TRUE(v->useItems[1]->isVisible());
    EXPECT_FALSE(v->useItems[2]->isVisible());
    // No category tap is needed, as category 1 is selected when the scene opens.
    p.tapItem(1, 3);
    EXPECT_EQ(v->useItems[0]->getFileName(), "DV7_UseItem1_3.png");
    // Read straight after the choice, when an item of dish 2 would still be hopping.
    EXPECT_EQ(v->useItems[0]->getNumberOfRunningActions(), 0u);
    p.tapCategory(3);
    p.tapItem(3, 1);
    EXPECT_TRUE(v->useItems[2]->isVisible());
    EXPECT_EQ(v->useItems[2]->getNumberOfRunningActions(), 0u);
    // With no hop, the item stands at its place from the table at once.
    EXPECT_EQ(v->useItems[2]->getPosition(), engine::Vec2(504, 384));
}

TEST(DecorationTouches, EndedTouchesAreCountedInTheLayoutAid) {
    DecorationPlay p(2);
    p.closeStartPopup();  // the card takes every touch while it is up
    p.h->tap({700, 384});
    p.h->tap({701, 385});
    // The number in brackets counts ended touches from 0. The tap that closed the start card is
    // not among them, so the first tap here is 0 and the second is 1.
    EXPECT_TRUE(p.h->logContains("UseItem[0]->setPosition(Vec2(POSX*700, POSY*384));"));
    EXPECT_TRUE(p.h->logContains("UseItem[1]->setPosition(Vec2(POSX*701, POSY*385));"));
}

// Every dish number opens, is dressed by touch, photographed, and reaches the stars.
class DecorationCompletes : public ::testing::TestWithParam<int> {};

TEST_P(DecorationCompletes, FromStartCardToLevelCompletePanel) {
    DecorationPlay p(GetParam());
    ASSERT_NE(p.view, nullptr);
    EXPECT_EQ(p.h->sceneClass(), "DecorationView");
    p.closeStartPopup();
    for (auto* n : p.view->getChildren())
        EXPECT_EQ(dynamic_cast<PopupEntry*>(n), nullptr) << "the start card removed itself";
    // Uses the dish number as the item number too, so the dishes try different items. dressAll()
    // caps it at the list's length: dish 7 asks for item 7, but its second category has only 5 and
    // gets item 5.
    p.dressAll(GetParam());
    ASSERT_TRUE(p.view->doneButton->isVisible());
    p.h->advance(0.5);
    p.pressDone();
    // Hidden within the step that handles the press, before the last card arrives.
    EXPECT_FALSE(p.view->dishLayer->isVisible());
    p.h->advance(1.1);

    PopupEntry* last = nullptr;
    for (auto* n : p.view->getChildren())
        if (auto* e = dynamic_cast<PopupEntry*>(n)) last = e;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getLocalZOrder(), 20);
    EXPECT_EQ(PopupType, 4);
    p.h->advance(2.0);  // the card grows in
    engine::Button* go = DecorationPlay::findButton(*p.h, "Decorate_PopupYesBtn.png");
    ASSERT_NE(go, nullptr);
    p.h->tap(DecorationPlay::centre(go));
    p.h->advance(2.0);

    // The scene's own menu is a SettingPanel as well, so the search also asks for the card as
    // parent.
    auto* panel = dynamic_cast<SettingPanel*>(p.h->findFirst(
        [&](engine::Node* n) { return dynamic_cast<SettingPanel*>(n) && n->getParent() == last; }));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->completeLayer->getScale(), 1.0f);
    int stars = 0;
    // Only stars that have reached full size are counted; the level must earn at least one.
    for (auto* s : panel->stars) stars += s->getScale() == 1.0f;
    EXPECT_GE(stars, 1);
    EXPECT_LE(stars, 3);
}

// The end of Range is exclusive, so this runs dishes 1 to 7.
INSTANTIATE_TEST_SUITE_P(EveryDish, DecorationCompletes, ::testing::Range(1, 8),
                         [](const auto& info) { return "Dish" + std::to_string(info.param); });

}  // namespace

namespace {

// The finished dish of any station leads here, showing that station's dish.
TEST(DecorationEntry, FinishedDishPopupOpensTheDecorationOfThatDish) {
    // Builds its own harness, since DecorationPlay would open the decoration scene directly and
    // skip the popup under test.
    engine::Harness::Options o;
    o.assetsDir = BRIMBEL_ASSET_DIR;
    engine::Harness h(o);
    // Has to come before the two assignments below, which a later reset could undo.
    resetGameState();
    whichLevel = 3;
    // Set before the popup is created further down; 2 is the finished-dish card, as against 3 and
    // 4 inside the decoration scene.
    PopupType = 2;
    auto* scene = engine::Scene::create();
    auto* host = engine::Layer::create();
    scene->addChild(host);
    auto* popup = PopupEntry::create();
    host->addChild(popup, 101);
    engine::Director::instance().runWithScene(scene);
    h.step();
    // Gives the card time to grow in, so that its go button is where the tap is aimed.
    h.advance(1.9);
    h.tap(DecorationPlay::centre(popup->goButton));
    h.advance(0.7 + 1.2);
    EXPECT_EQ(h.sceneClass(), "DecorationView");
    // The test never sets this itself: the popup has to carry the number over from whichLevel.
    EXPECT_EQ(DecorationViewNo, 3);
    auto* view = dynamic_cast<DecorationView*>(h.findByClass("DecorationView"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->dish->number, 3);
}

}  // namespace
