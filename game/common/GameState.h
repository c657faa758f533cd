#pragma once
// Process-wide game state. Plain variables on the game thread, read and written by name;
// only isVideoWatch is shared with the ad bridge's Java-side thread.
#include <atomic>

class Hand_Indication;
class SettingPanel;
class PopupEntry;

extern int whichLevel;        // level being played, 1-7; 0 after Next ran past the last level
extern bool isIphone5;        // tall-phone flag (never set for this game's design sizes)
extern int sound;             // 1 = music off on the main screen, anything else = on
extern int RedirectView;      // where the loading screen goes: 1-7 level, 0 level select, -1 main
extern int DecorationViewNo;  // which dish the decoration scene shows, 1-7
extern int PopupType;         // variant of the next PopupEntry, 1-4
extern std::atomic<bool> isVideoWatch;

// Overlay pointers: set by each scene when it is built, never owned; an overlay that dies
// clears the pointers to it (forgetOverlay), so none is left pointing at freed memory that a
// later overlay may reuse.
extern Hand_Indication* Burger_Hint;
extern SettingPanel* SettingBurger;
extern PopupEntry* EntryBurger;
extern Hand_Indication* Donut_Hint;
extern SettingPanel* DonatSetting;
extern PopupEntry* DonutEntry;
extern Hand_Indication* Pasta_Hint;
extern SettingPanel* PastaSetting;
extern PopupEntry* PastaEntry;
extern Hand_Indication* PizzaView_Hint;
extern SettingPanel* PizzaSetting;
extern PopupEntry* PizzaEntry;
extern Hand_Indication* PanCakeView_Hint;
extern SettingPanel* PanCakeSetting;
extern PopupEntry* PanCakeEntry;
extern Hand_Indication* IceCreamView_Hint;
extern SettingPanel* IceCreamSetting;
extern PopupEntry* IceCreamEntry;
extern Hand_Indication* Popcorn_Hint;
extern SettingPanel* PopcornSetting;
extern PopupEntry* PopcornEntry;
extern Hand_Indication* Decoration_Hint;
extern SettingPanel* DecorationSetting;
extern PopupEntry* DecorationEntry;

// Stored keys.
inline constexpr const char* kKeyIsFirst = "isFirst";
inline constexpr const char* kKeyLevelOpenFormat = "isLevelOpen%d";

// Clears every overlay pointer that points at `overlay`; each overlay calls it as it dies.
void forgetOverlay(const void* overlay);

// Puts every variable back to its start value (a fresh process); tests use it.
void resetGameState();
