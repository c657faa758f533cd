#include "decoration/DecorationView.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/platform/Paths.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/PictureFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "common/GameState.h"
#include "common/GameUtils.h"
#include "common/SceneInput.h"
#include "common/Hand_Indication.h"
#include "screens/PopupEntry.h"
#include "screens/SettingPanel.h"

using engine::Vec2;

namespace {

constexpr float kCategoryPitch = 130;
constexpr float kItemPitch = 120;
constexpr float kListX = 120;
constexpr Vec2 kListOrigin{-20, 50};
constexpr engine::Size kListSize{200, 570};
constexpr int kHopTag = 7001;

std::string format(const char* fmt, int a) {
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, a);
    return buf;
}

std::string format(const char* fmt, int a, int b) {
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

std::string format(const char* fmt, int a, int b, int c) {
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}

// The "this one is selected" breathing of a category or item button.
engine::Action* selectedPulse() {
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, 0.85f), engine::ScaleTo::create(0.2f, 1.0f)}));
}

// Stops a button's pulse and lets it rest at its own size, not wherever the pulse was.
void settle(engine::Node* n) {
    n->stopAllActions();
    n->setScale(1.0f);
}

engine::ScrollView* makeList(engine::Node* panel, float innerHeight) {
    auto* list = engine::ScrollView::create();
    list->setDirection(engine::ScrollView::Direction::Vertical);
    list->setContentSize(kListSize);
    list->setInnerContainerSize({kListSize.width, innerHeight});
    list->setBounceEnabled(true);
    list->setScrollBarOpacity(0);
    list->setPosition(kListOrigin);
    panel->addChild(list, 5);
    return list;
}

}  // namespace

namespace {

// The scene's own pictures, and the name patterns of each dish's: "DV<dish>_<kind><category>_<item>".
constexpr const char* kBackground = "DecorationView_BG.png";
constexpr const char* kPanel = "DecoratePanelLeft.png";
constexpr const char* kPlate = "DecorationView_Plate.png";
constexpr const char* kDone = "Right.png";
constexpr const char* kCategoryLine = "PanelLine.png";
constexpr const char* kUseItem = "DV%d_UseItem%d_%d.png";
constexpr const char* kCategoryIcon = "DV%d_MainIcon%d.png";
constexpr const char* kItemThumb = "DV%d_ItemThumb%d_%d.png";

}  // namespace

std::vector<std::string> DecorationView::pictures(int number) {
    const DecorationDish& d = decorationDish(number);
    std::vector<std::string> files = {kBackground, kPanel, kPlate, kDone, kCategoryLine};
    for (const std::string& f : PopupEntry::swappedInPictures()) files.push_back(f);
    Hand_Indication::addPictures(files);
    for (const auto& pic : d.base)
        if (pic.file) files.emplace_back(pic.file);
    if (d.top.file) files.emplace_back(d.top.file);
    for (int k = 1; k <= d.categoryCount; ++k) {
        files.push_back(format(kCategoryIcon, d.number, k));
        const int items = d.categories[size_t(k - 1)].items;
        for (int j = k <= d.shownFromStart ? 0 : 1; j <= items; ++j) files.push_back(format(kUseItem, d.number, k, j));
        for (int j = 1; j <= items; ++j) files.push_back(format(kItemThumb, d.number, k, j));
    }
    if (d.topFollowsFirstFormat)
        for (int j = 1; j <= d.categories[0].items; ++j) files.push_back(format(d.topFollowsFirstFormat, j));
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

engine::Scene* DecorationView::createScene() {
    auto* scene = engine::Scene::create();
    scene->setPictures(pictures(DecorationViewNo));
    if (auto* view = DecorationView::create()) scene->addChild(view);
    return scene;
}

DecorationView* DecorationView::create() {
    return engine::makeNode<DecorationView>();
}

std::string DecorationView::photoPath() {
    return engine::getWritablePath() + kPhotoFile;
}

bool DecorationView::init() {
    if (!engine::Layer::init()) return false;
    dish = &decorationDish(DecorationViewNo);

    Decoration_Hint = Hand_Indication::create();
    addChild(Decoration_Hint, 50);

    DecorationSetting = SettingPanel::create();
    addChild(DecorationSetting, 100);
    // The category list sits where the menu button would be.
    DecorationSetting->menuButton->setPosition(DecorationSetting->menuButton->getPosition() + Vec2(200, 0));

    PopupType = 3;
    DecorationEntry = PopupEntry::create();
    addChild(DecorationEntry, 101);

    background = createSprite(this, kBackground, {700, 384}, 1, 1, 0);
    leftPanel = createSprite(this, kPanel, {68, 328}, 1, 1, 0);
    rightPanel = createSprite(this, kPanel, {1324, 328}, 1, 1, 0);
    plate = createSprite(this, kPlate, {704, 218}, 1, 1, 0);
    dishLayer = engine::Node::create();
    dishLayer->setPosition(0, 0);
    addChild(dishLayer, 0);
    buildDish();

    doneButton = createSprite(this, kDone, {1194, 602}, 1, 1, 10);
    doneButton->setVisible(false);

    buildCategoryList();
    buildItemLists();
    installListeners();
    preparePhotoTarget();
    return true;
}

void DecorationView::preparePhotoTarget() {
    // Made with the scene, not in the frame Done is pressed: a frame-sized picture's memory is
    // slow to get the first time it is touched.
    photoRenderer_ = engine::Director::instance().getRenderer();
    const engine::Size design = engine::Director::instance().getWinSize();
    photoTarget_ = photoRenderer_ ? photoRenderer_->createTarget(int(design.width), int(design.height)) : nullptr;
}

void DecorationView::buildDish() {
    const int d = dish->number;
    for (const auto& pic : dish->base)
        if (pic.file) basePictures.push_back(createSprite(dishLayer, pic.file, pic.at, 1, 1, 0));
    for (int k = 1; k <= dish->categoryCount; ++k) {
        const auto& cat = dish->categories[k - 1];
        const bool fromStart = k <= dish->shownFromStart;
        auto* item = createSprite(dishLayer, format(kUseItem, d, k, fromStart ? 0 : 1),
                                  cat.useItemAt, 1, 1, cat.useItemZ);
        item->setVisible(fromStart);
        useItems[k - 1] = item;
    }
    if (dish->top.file) topPicture = createSprite(dishLayer, dish->top.file, dish->top.at, 1, 1, 0);
}

void DecorationView::buildCategoryList() {
    const int d = dish->number;
    categoryList = makeList(leftPanel, dish->categoryInnerHeight);
    for (int k = 1; k <= dish->categoryCount; ++k) {
        auto* button = engine::Button::create(format(kCategoryIcon, d, k));
        button->setTag(k);
        button->setPressedActionEnabled(false);
        button->setPosition(kListX, dish->categoryTopY - kCategoryPitch * float(k - 1));
        button->addClickEventListener([this](engine::Button* b) { OnButtonClick(b); });
        categoryList->addChildToInner(button, 1);

        // The separator is decoration only: taps on it belong to the category above it.
        auto* line = engine::Button::create(kCategoryLine);
        line->setPressedActionEnabled(false);
        line->setTouchEnabled(false);
        const engine::Size s = button->getContentSize();
        line->setPosition(s.width / 2, s.height / 2 - 50);
        button->addChild(line);

        if (dish->unlockInOrder && k > 1) {
            button->setEnabled(false);
            button->setOpacity(150);
        }
        categoryButtons[k - 1] = button;
    }
    categoryList->jumpToTop();
}

void DecorationView::buildItemLists() {
    const int d = dish->number;
    for (int k = 1; k <= dish->categoryCount; ++k) {
        const auto& cat = dish->categories[k - 1];
        auto* list = makeList(rightPanel, cat.innerHeight);
        list->setVisible(k == 1);
        for (int j = 1; j <= cat.items; ++j) {
            auto* button = engine::Button::create(format(kItemThumb, d, k, j));
            button->setTag(j);
            button->setPosition(kListX, cat.itemTopY - kItemPitch * float(j - 1));
            button->addClickEventListener([this](engine::Button* b) { OnButtonClickThumb(b); });
            list->addChildToInner(button, 1);
            itemButtons[k - 1].push_back(button);
        }
        list->jumpToTop();
        itemLists[k - 1] = list;
    }
}

void DecorationView::installListeners() {
    // Back is the menu panel's; the scene only keeps the key from falling through.
    installSceneInput(this, {.began = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); },
                             .ended = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); }});
    // Done overlaps the right item list, whose buttons would swallow a press meant for it: the
    // button is asked first (it is in front), takes only presses on itself, and still ends them
    // like every other touch of the scene.
    auto* done = engine::EventListenerTouchOneByOne::create();
    done->setSwallowTouches(true);
    done->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
        if (!doneReady(convertToNodeSpace(t->getLocation()))) return false;
        pressDone();
        return true;
    };
    done->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(done, doneButton);
}

bool DecorationView::doneReady(Vec2 p) const {
    return doneButton->isVisible() && doneButton->getOpacity() == 255 && doneButton->getBoundingBox().containsPoint(p);
}

void DecorationView::Tap_Sound() {
    engine::AudioEngine::instance().playEffect("tap button.mp3", false, 1.0f, 0.0f, 1.0f);
}

void DecorationView::OnButtonClick(engine::Button* sender) {
    const int k = sender->getTag();
    if (k < 1 || k > dish->categoryCount) return;
    currentCategory = k;
    if (sender->getNumberOfRunningActions() > 0) return;  // already the selected one

    Tap_Sound();
    for (int c = 0; c < dish->categoryCount; ++c) {
        itemLists[c]->setVisible(false);
        settle(categoryButtons[c]);
    }
    itemLists[k - 1]->setVisible(true);
    sender->runAction(selectedPulse());
}

void DecorationView::OnButtonClickThumb(engine::Button* sender) {
    for (int k = 1; k <= dish->categoryCount; ++k) {
        const auto& buttons = itemButtons[k - 1];
        for (auto* b : buttons)
            if (b == sender) return chooseItem(k, sender->getTag());
    }
}

void DecorationView::chooseItem(int c, int j) {
    auto& buttons = itemButtons[c - 1];
    if (j < 1 || j > int(buttons.size())) return;
    engine::Button* chosen = buttons[j - 1];
    if (chosen->getNumberOfRunningActions() > 0) return;  // the item already on the dish

    Tap_Sound();
    for (auto* b : buttons) settle(b);
    chosen->runAction(selectedPulse());

    if (c == 1 && dish->hiddenByFirstCategory)
        if (auto* base = basePicture(dish->hiddenByFirstCategory)) base->setVisible(false);

    const auto& cat = dish->categories[c - 1];
    engine::Sprite* item = useItems[c - 1];
    item->setVisible(true);
    if (dish->hop) {
        // A quick second choice restarts the hop from the item's place rather than stacking.
        item->stopActionByTag(kHopTag);
        item->setPosition(cat.useItemAt);
        engine::Action* hop = engine::JumpBy::create(0.5f, {0, 0}, 20, 2);
        hop->setTag(kHopTag);
        item->runAction(hop);
    }
    item->setTexture(format(kUseItem, dish->number, c, j));

    if (Decoration_Hint) Decoration_Hint->Particle(item->getPosition(), 0, false);

    if (c == 1 && dish->topFollowsFirstFormat && topPicture)
        topPicture->setTexture(format(dish->topFollowsFirstFormat, j));

    used[c - 1] = true;
    updateUnlocksAndDone();
}

bool DecorationView::allCategoriesUsed() const {
    for (int k = 0; k < dish->categoryCount; ++k)
        if (!used[k]) return false;
    return true;
}

void DecorationView::updateUnlocksAndDone() {
    if (dish->unlockInOrder) {
        for (int k = 2; k <= dish->categoryCount; ++k) {
            if (!used[k - 2]) continue;
            categoryButtons[k - 1]->setEnabled(true);
            categoryButtons[k - 1]->setOpacity(255);
        }
        if (used[dish->categoryCount - 1] && topPicture) topPicture->setPosition(dish->topMovesTo);
    }
    if (allCategoriesUsed()) doneButton->setVisible(true);
}

engine::Sprite* DecorationView::basePicture(const char* file) const {
    for (auto* s : basePictures)
        if (s->getFileName() == file) return s;
    return nullptr;
}

bool DecorationView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Done is pressed through its own listener, in front of this one.
    return true;
}

void DecorationView::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const Vec2 p = touch->getLocation();
    engine::log("UseItem[%d]->setPosition(Vec2(POSX*%2.0f, POSY*%2.0f));", endedTouches, p.x, p.y);
    ++endedTouches;
}

void DecorationView::pressDone() {
    Tap_Sound();
    doneButton->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, 0.85f), engine::ScaleTo::create(0.2f, 1.0f), engine::Hide::create()}));
    doneButton->setOpacity(254);  // one photo, one popup
    capture_photo();
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.0f), engine::CallFunc::create([this] { showFinalPopup(); })}));
}

void DecorationView::showFinalPopup() {
    // A write slower than the popup's second (a busy disk): the fixed-step harness waits for it
    // here; a window's card comes on time and takes the photo once it is written and decoded.
    if (!engine::Director::instance().isRealTime()) finishPhoto();
    PopupType = 4;
    auto* popup = PopupEntry::create();
    finalPopup_ = popup;
    // A photo that failed to save must not be replaced by whatever file has that name.
    if (!photoWrite_ && !photoTaken) noPhotoOnCard();
    addChild(popup, 20);
    // The scene's menu panel lies above the popup: its Menu button would sit, live, on the
    // last card and the level-complete panel that follows it.
    if (DecorationSetting) DecorationSetting->menuButton->setVisible(false);
    leftPanel->runAction(engine::MoveBy::create(0.5f, {-400, 0}));
    rightPanel->runAction(engine::MoveBy::create(0.5f, {400, 0}));
}

void DecorationView::capture_photo() {
    finishPhoto();  // one write of the file at a time
    photoTaken = false;

    const std::string path = photoPath();
    engine::forgetPictureFile(path);  // the file's older picture is not this dish's
    engine::Renderer* renderer = engine::Director::instance().getRenderer();
    if (renderer != photoRenderer_ || !photoTarget_) preparePhotoTarget();  // the drawing surface changed
    engine::RenderTarget* target = photoTarget_.get();

    // Drawing needs the game thread; compressing and writing the PNG go to a picture worker.
    if (target) {
        background->setVisible(false);
        plate->setVisible(false);
        renderer->beginTarget(*target, {0, 0, 0, 0});
        dishLayer->visit(*renderer, nodeToWorldTransform(), 255);
        renderer->endTarget(*target);
        background->setVisible(true);
        plate->setVisible(true);
        photoWrite_ = target->writePngBehind(path);  // logs its own line when it cannot start
    } else {
        engine::report(path, "photo not taken: no renderer for %s", path.c_str());
    }
    dishLayer->setVisible(false);

    if (photoWrite_ && engine::Director::instance().isRealTime()) {
        // A window's frames go on; the write is looked for once a frame.
        schedule(
            [this](float) {
                if (photoWrite_->done()) photoWritten();
            },
            0, kPhotoTimer);
        return;
    }
    // The fixed-step harness waits here, so the photo's line lands where it always has.
    if (photoWrite_) engine::PictureDecoder::instance().finish(*photoWrite_);
    photoWritten();
}

void DecorationView::finishPhoto() {
    if (!photoWrite_) return;
    engine::PictureDecoder::instance().finish(*photoWrite_);
    photoWritten();
}

void DecorationView::photoWritten() {
    unschedule(kPhotoTimer);
    const std::shared_ptr<engine::PngWriteJob> job = std::move(photoWrite_);
    const std::string path = photoPath();
    photoTaken = job && job->ok();
    if (photoTaken) {
        engine::log("%s", path.c_str());
        // The last popup shows it: decoded on the workers meanwhile.
        engine::preloadPictureFile(path);
    } else {
        // The older photo stays in the folder, whole, as the store keeps its old file when it
        // cannot be saved; the last popup shows no photo for this dish rather than that one.
        if (job) engine::report(path, "%s", job->error().c_str());
        noPhotoOnCard();
    }
    // Where the data folder is mirrored (a browser's storage), the photo or its removal goes too.
    engine::syncWritablePath();
}

void DecorationView::noPhotoOnCard() {
    if (!finalPopup_ || !finalPopup_->photo) return;
    finalPopup_->giveUpPhoto();
    finalPopup_->photo->setTexture(std::string());
}

void DecorationView::onExit() {
    // Leaving with the photo still being written: its line and its file are settled first.
    finishPhoto();
    Layer::onExit();
}
