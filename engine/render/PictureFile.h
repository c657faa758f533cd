#pragma once
// Pictures that are not assets (a photo the game saved in its writable folder): read from a
// full path every time, never cached, so a file rewritten under the same name is seen afresh.
#include <string>

namespace engine {

class Texture;

// A new texture (one reference owned by the caller) named after the path; nullptr and one log
// line when the file is missing or not a picture. No placeholder: callers show nothing instead.
Texture* loadPictureFile(const std::string& path);

}  // namespace engine
