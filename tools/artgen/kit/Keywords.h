#pragma once
// Reading a picture's name: which emoji suits it, what size it should get when nothing better is
// known, and which screen or station it belongs to (for the contact sheets).
#include <string>
#include <utility>
#include <vector>

namespace artgen::kit {

// Code point file name of the emoji whose keyword appears in `name` (case-insensitive, the
// longest keyword wins), or "" when none does.
std::string emojiForName(const std::string& name);
// The emoji of the station the name belongs to (burger, donut, ...), never "".
std::string stationEmoji(const std::string& name);
// A size from the name's words (BG, Bowl, Thumb, Btn, ...), for recipes that say "auto".
std::pair<int, int> guessSize(const std::string& name);
// "burger", "menus", "decoration", ...
std::string sheetGroup(const std::string& name);
// Every emoji code the keyword tables use (a test checks each file exists).
std::vector<std::string> keywordEmojis();

}  // namespace artgen::kit
