#pragma once
// Pictures that are not assets (a photo the game saved in its writable folder): read from a
// full path every time, never cached, so a file rewritten under the same name is seen afresh.
#include <string>

namespace engine {

class Texture;

// A new texture (one reference owned by the caller) named after the path; nullptr and one log
// line when the file is missing or not a picture. No placeholder: callers show nothing instead.
Texture* loadPictureFile(const std::string& path);

// Starts decoding the file as it is now on the picture workers (through the same checked
// loader), so the next loadPictureFile of the path takes the pixels from there, waiting for them
// if they are not in yet. One file is asked ahead at a time; a file changed since it was asked
// for is decoded afresh.
void preloadPictureFile(const std::string& path);
// The decode asked ahead for `path` is done: loadPictureFile takes its pixels without waiting.
// False while it is still on a worker, or when none was asked for the file.
bool pictureFileReady(const std::string& path);
// Drops a decode asked ahead for `path` (the file is about to be written again).
void forgetPictureFile(const std::string& path);

}  // namespace engine
