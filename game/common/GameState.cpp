/*
 * Defines the globals that scenes and overlays share, with their start values, and the two
 * operations that treat them as a group. One visitor lists the overlay pointers, and both the full
 * reset and the clearing done for a dying overlay go through it. A pointer missing from that list
 * would keep its old value in both cases.
 */
#include "common/GameState.h"

#include "common/ParentSettings.h"

int whichLevel = 7;
bool isIphone5 = false;
int sound = 0;
int RedirectView = 0;
int DecorationViewNo = 0;
int PopupType = 0;
std::atomic<bool> isVideoWatch{false};

Hand_Indication* Burger_Hint = nullptr;
SettingPanel* SettingBurger = nullptr;
PopupEntry* EntryBurger = nullptr;
Hand_Indication* Donut_Hint = nullptr;
SettingPanel* DonatSetting = nullptr;
PopupEntry* DonutEntry = nullptr;
Hand_Indication* Pasta_Hint = nullptr;
SettingPanel* PastaSetting = nullptr;
PopupEntry* PastaEntry = nullptr;
Hand_Indication* PizzaView_Hint = nullptr;
SettingPanel* PizzaSetting = nullptr;
PopupEntry* PizzaEntry = nullptr;
Hand_Indication* PanCakeView_Hint = nullptr;
SettingPanel* PanCakeSetting = nullptr;
PopupEntry* PanCakeEntry = nullptr;
Hand_Indication* IceCreamView_Hint = nullptr;
SettingPanel* IceCreamSetting = nullptr;
PopupEntry* IceCreamEntry = nullptr;
Hand_Indication* Popcorn_Hint = nullptr;
SettingPanel* PopcornSetting = nullptr;
PopupEntry* PopcornEntry = nullptr;
Hand_Indication* Decoration_Hint = nullptr;
SettingPanel* DecorationSetting = nullptr;
PopupEntry* DecorationEntry = nullptr;

namespace {

// Calls f with a reference to each global pointer, so f can overwrite it. The three arrays hold
// different types, hence callers pass a generic lambda.
template <typename F>
void forEachOverlayPointer(F&& f) {
    Hand_Indication** hints[] = {&Burger_Hint,      &Donut_Hint,        &Pasta_Hint,   &PizzaView_Hint,
                                 &PanCakeView_Hint, &IceCreamView_Hint, &Popcorn_Hint, &Decoration_Hint};
    SettingPanel** panels[] = {&SettingBurger,  &DonatSetting,    &PastaSetting,   &PizzaSetting,
                               &PanCakeSetting, &IceCreamSetting, &PopcornSetting, &DecorationSetting};
    PopupEntry** popups[] = {&EntryBurger,  &DonutEntry,    &PastaEntry,   &PizzaEntry,
                             &PanCakeEntry, &IceCreamEntry, &PopcornEntry, &DecorationEntry};
    for (auto* p : hints) f(*p);
    for (auto* p : panels) f(*p);
    for (auto* p : popups) f(*p);
}

}  // namespace

void resetGameState() {
    // These values repeat the initialisers above and must change together with them.
    whichLevel = 7;
    isIphone5 = false;
    sound = 0;
    RedirectView = 0;
    DecorationViewNo = 0;
    PopupType = 0;
    isVideoWatch.store(false);
    forEachOverlayPointer([](auto*& p) { p = nullptr; });
    ParentSettings::instance().reset();
}

// Compares addresses only, so an overlay held by several pointers is cleared from all of them, and
// one held by none changes nothing.
void forgetOverlay(const void* overlay) {
    forEachOverlayPointer([overlay](auto*& p) {
        if (p == overlay) p = nullptr;
    });
}
