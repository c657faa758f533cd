#pragma once
// The LAME header in an mp3's first frame tells gapless decoders how many samples of encoder
// delay to skip at the start and how much padding to drop at the end.
#include <string>

namespace soundgen {

struct GaplessTrim {
    int delay = 0, padding = 0;
};

// Reads the trim from an encoded file's bytes; throws std::runtime_error if there is no LAME header.
GaplessTrim readGaplessTrim(const std::string& mp3);
// Adds to both fields (each holds at most 4095) and refreshes the header's checksum.
void widenGaplessTrim(std::string& mp3, int extraDelay, int extraPadding);

}  // namespace soundgen
