#pragma once
// --audio-out: what the mixer puts out during the run, kept from the first frame and written
// at the end as a WAV file (16-bit stereo at the mixer's rate), with its length, peak and
// loudness on standard error.

#include <string>

namespace sim {

// Starts keeping the mixer's output, with room for `seconds` of it up front (so keeping it
// adds no allocation to the frames).
void StartSoundOut(float seconds);
// Stops keeping it and writes it to `path`; false after the reason on standard error.
bool FinishSoundOut(const std::string& path);

}  // namespace sim
