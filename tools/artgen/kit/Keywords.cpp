/*
 * Classifies pictures by searching their names for known words. Names are lowered first, so words
 * in the tables and tests must be lower case to match at all. The emoji lookup takes the longest
 * matching word, while the station, size and sheet lookups return at their first match. Each
 * lookup has a fallback, so an unknown name is not an error.
 */
#include "kit/Keywords.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace artgen::kit {

namespace {

// `word` is matched anywhere in the text, even inside a longer word. `emoji` is a file name
// without its extension; a dash joins the code points of a combined emoji.
struct Keyword {
    const char* word;
    const char* emoji;
};

// Misspellings in the game's file names are listed too ("Bottol", "Suger", "Vagitable").
const Keyword kKeywords[] = {
    {"egg", "1f95a"},        {"salt", "1f9c2"},       {"cheese", "1f9c0"},     {"tomato", "1f345"},
    {"ketchup", "1f96b"},    {"sauce", "1f96b"},      {"sos", "1f96b"},        {"burger", "1f354"},
    {"onion", "1f9c5"},      {"lettuce", "1f96c"},    {"salad", "1f96c"},      {"cabbage", "1f96c"},
    {"milk", "1f95b"},       {"butter", "1f9c8"},     {"bread", "1f35e"},      {"bun", "1f35e"},
    {"carrot", "1f955"},     {"mushroom", "1f344"},   {"capsicum", "1fad1"},   {"pepper", "1fad1"},
    {"chili", "1f336"},      {"corn", "1f33d"},       {"popcorn", "1f37f"},    {"donut", "1f369"},
    {"pasta", "1f35d"},      {"noodle", "1f35c"},     {"pizza", "1f355"},      {"pancake", "1f95e"},
    {"icecream", "1f368"},   {"cream", "1f366"},      {"honey", "1f36f"},      {"choco", "1f36b"},
    {"cherry", "1f352"},     {"strawberry", "1f353"}, {"banana", "1f34c"},     {"apple", "1f34e"},
    {"lemon", "1f34b"},      {"olive", "1fad2"},      {"garlic", "1f9c4"},     {"meat", "1f969"},
    {"tiki", "1f969"},       {"patty", "1f969"},      {"bacon", "1f953"},      {"sugar", "1f36c"},
    {"suger", "1f36c"},      {"flour", "1f33e"},      {"oil", "1fad7"},        {"knife", "1f52a"},
    {"spoon", "1f944"},      {"fork", "1f374"},       {"plucker", "1f374"},    {"fire", "1f525"},
    {"flame", "1f525"},      {"clock", "23f0"},       {"star", "2b50"},        {"smok", "1f4a8"},
    {"sparkle", "2728"},     {"drop", "1f4a7"},       {"water", "1f4a6"},      {"ice", "1f9ca"},
    {"freez", "1f9ca"},      {"candy", "1f36d"},      {"cookie", "1f36a"},     {"cake", "1f370"},
    {"cup", "1f964"},        {"plate", "1f37d"},      {"plat", "1f37d"},       {"dish", "1f37d"},
    {"bowl", "1f963"},       {"pot", "1f372"},        {"cooker", "1f372"},     {"pan", "1f373"},
    {"waffle", "1f9c7"},     {"pineapple", "1f34d"},  {"grape", "1f347"},      {"kiwi", "1f95d"},
    {"blueberr", "1fad0"},   {"coconut", "1f965"},    {"broccoli", "1f966"},   {"cucumber", "1f952"},
    {"vagitable", "1f966"},  {"vegetable", "1f966"},  {"potato", "1f954"},     {"sausage", "1f32d"},
    {"chicken", "1f357"},    {"heart", "2764"},       {"flower", "1f338"},     {"ribbon", "1f380"},
    {"crown", "1f451"},      {"gift", "1f381"},       {"home", "1f3e0"},       {"sound", "1f50a"},
    {"hand", "1f446"},       {"arrow", "2b07"},       {"oven", "1f525"},       {"box", "1f4e6"},
    {"dustbin", "1f5d1"},    {"bottle", "1f37c"},     {"bottol", "1f37c"},     {"jar", "1f36f"},
    {"sprinkle", "1f389"},   {"seed", "1f330"},       {"nut", "1f95c"},        {"liq", "1f4a7"},
    {"baking", "1f9c1"},     {"dough", "1f950"},      {"goynu", "1f950"},      {"aniamtion", "1f950"},
    {"trim", "1f369"},       {"whisk", "1f944"},      {"cap", "1f9e2"},        {"switch", "1f518"},
    {"btn", "1f518"},        {"cloth", "1f455"},      {"charecter", "1f9d1-200d-1f373"},
};

// Order decides here, as the first entry found in the name wins. "Donut_dvPanel" contains both
// "donut" and "dv" and gets the donut.
const Keyword kStations[] = {
    {"burger", "1f354"}, {"donut", "1f369"},   {"pasta", "1f35d"},   {"noodle", "1f35c"},
    {"pizza", "1f355"},  {"pc_", "1f95e"},     {"pancake", "1f95e"}, {"icecream", "1f368"},
    {"popcorn", "1f37f"}, {"dv", "1f36c"},     {"decorat", "1f36c"},
};

std::string lower(const std::string& s) {
    std::string out = s;
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes, hence the cast.
    for (auto& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
bool contains(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

}  // namespace

std::string emojiForName(const std::string& name) {
    std::string n = lower(name);
    // Words after the screen prefix say what the thing is; the prefix only where it is.
    size_t underscore = n.find('_');
    // Cuts at the first underscore: "Burger_Cheese" is searched as "cheese", so the burger prefix
    // cannot win. A name without an underscore is searched whole.
    std::string tail = underscore == std::string::npos ? n : n.substr(underscore + 1);
    const Keyword* best = nullptr;
    size_t bestLen = 0;
    for (const auto& k : kKeywords) {
        size_t len = std::char_traits<char>::length(k.word);
        // Longer words must win because short ones hide inside them: "pineapple" also contains
        // "apple", and "icecream" contains both "ice" and "cream". The strict comparison gives a
        // tie to the earlier entry, so "milkcorn" yields milk.
        if (len > bestLen && contains(tail, k.word)) best = &k, bestLen = len;
    }
    return best ? best->emoji : "";
}

// Searches the whole name, prefix included, as the prefix is usually what names the station here.
std::string stationEmoji(const std::string& name) {
    std::string n = lower(name);
    for (const auto& k : kStations)
        if (contains(n, k.word)) return k.emoji;
    // This code is not in kStations. It reaches keywordEmojis() through the "sparkle" entry of
    // kKeywords, so changing it here can leave it out of that list.
    return "2728";
}

// Returns width and height in pixels from the first test that matches, so specific words have to
// stand before the general words they contain. "DV_ItemThumb3" gets 110 by 110; with the "item"
// test first it would get 150 by 130. In the same way "smallbowl" and "bowlback" come before
// "bowl", and a background wins over everything else in its name.
std::pair<int, int> guessSize(const std::string& name) {
    std::string n = lower(name);
    if (contains(n, "_bg") || contains(n, "background")) return {1400, 768};
    if (contains(n, "itemthumb") || contains(n, "toolthumb")) return {110, 110};
    if (contains(n, "mainicon")) return {120, 120};
    if (contains(n, "useitem")) return {96, 96};
    if (contains(n, "bowlback") || contains(n, "bowlfront")) return {320, 300};
    if (contains(n, "bigbowl")) return {320, 300};
    if (contains(n, "smallbowl") || contains(n, "smallbow")) return {220, 200};
    // "panel" and "pancake" both contain "pan", so they are ruled out here and go on to the later
    // tests.
    if (contains(n, "pan") && !contains(n, "panel") && !contains(n, "pancake")) return {420, 280};
    if (contains(n, "plate") || contains(n, "plat") || contains(n, "dish") || contains(n, "tray")) return {380, 240};
    if (contains(n, "board")) return {420, 260};
    if (contains(n, "bowl")) return {240, 180};
    if (contains(n, "popup")) return {720, 440};
    if (contains(n, "btn") || contains(n, "button")) return {150, 150};
    if (contains(n, "anim") || contains(n, "item")) return {150, 130};
    if (contains(n, "tool")) return {150, 150};
    return {150, 150};
}

// Tests the start of the name, unlike the searches above. No prefix begins one from another group,
// so the tests may be reordered. Shortening one can break that: a bare "decoration" would also
// catch "decorationcharecter", which belongs to the popups.
std::string sheetGroup(const std::string& name) {
    std::string n = lower(name);
    if (startsWith(n, "burgerview")) return "burger";
    if (startsWith(n, "donut") || startsWith(n, "aniamtion")) return "donut";
    if (startsWith(n, "pastaview")) return "pasta";
    if (startsWith(n, "pizzaview")) return "pizza";
    if (startsWith(n, "pc_")) return "pancake";
    if (startsWith(n, "icecream") || startsWith(n, "freezer")) return "icecream";
    if (startsWith(n, "popcorn")) return "popcorn";
    if (startsWith(n, "dv") || startsWith(n, "decorationview") || startsWith(n, "decoratepanel") ||
        startsWith(n, "panelline") || startsWith(n, "decoration_") || startsWith(n, "decorate_pasta") ||
        startsWith(n, "decorationpopcorn") || startsWith(n, "playarea"))
        return "decoration";
    if (startsWith(n, "mainscreen") || startsWith(n, "levelscreen") || startsWith(n, "level_screen") ||
        startsWith(n, "pvloading") || startsWith(n, "round_") || startsWith(n, "exit"))
        return "menus";
    // The trailing dots make these match a complete file name: "home.png" is a popup picture,
    // while "homeicon.png" falls through to "common".
    if (startsWith(n, "levelcomplete") || startsWith(n, "makingpopu") || startsWith(n, "decorate_popup") ||
        startsWith(n, "decorationcharecter") || startsWith(n, "video") || startsWith(n, "watch") ||
        startsWith(n, "rate_") || startsWith(n, "close.") || startsWith(n, "home.") || startsWith(n, "menu.") ||
        startsWith(n, "right."))
        return "popups";
    return "common";
}

std::vector<std::string> keywordEmojis() {
    std::vector<std::string> out;
    for (const auto& k : kKeywords) out.push_back(k.emoji);
    for (const auto& k : kStations) out.push_back(k.emoji);
    // std::unique removes only neighbouring duplicates, so the list must be sorted first. The code
    // shared by lettuce, salad and cabbage then appears once.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace artgen::kit
