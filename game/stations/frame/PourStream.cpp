/*
 * Runs a two-picture loop on an existing sprite and starts its sound; the id goes to the caller
 * because stop() touches only the sprite.
 */
#include "stations/frame/PourStream.h"

#include <string>

#include "engine/scene/Sprite.h"
#include "stations/frame/StationFrame.h"

namespace {

std::string frame(const char* pattern, int n) {
    std::string name = pattern;
    if (auto at = name.find("%d"); at != std::string::npos) name.replace(at, 2, std::to_string(n));
    return name;
}

}  // namespace

namespace PourStream {

int start(engine::Sprite* stream, const char* framePattern, float perFrame, const char* loopingSound) {
    const std::string first = frame(framePattern, 1), second = frame(framePattern, 2);
    // Starting again without stop() would otherwise leave two loops setting the texture.
    stream->stopAllActions();
    stream->setTexture(first);
    stream->setVisible(true);
    StationFrame::loopFrames(stream, {first.c_str(), second.c_str()}, perFrame);
    return loopingSound ? StationFrame::playLooping(loopingSound) : 0;
}

void stop(engine::Sprite* stream) {
    stream->stopAllActions();
    stream->setVisible(false);
}

}  // namespace PourStream
