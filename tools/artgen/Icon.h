#pragma once
// The application icon: one recipe line drawn at each size the desktop asks for (PNG) and once
// as a scalable SVG, laid out as an icon theme folder: <out>/<N>x<N>/apps/<id>.png and
// <out>/scalable/apps/<id>.svg.
#include <string>
#include <vector>

namespace artgen {

struct IconOptions {
    std::string recipeFile;  // one line: the icon's painter, its SVG size and parameters
    std::string id;          // file name of the icon, without extension
    std::vector<int> sizes;  // PNG sizes in pixels
    std::string outDir;
    std::string emojiDir;
};

// Returns the process exit code; problems go to standard error.
int drawIcon(const IconOptions& options);

}  // namespace artgen
