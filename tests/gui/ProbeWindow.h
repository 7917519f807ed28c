#pragma once
// What the real-window tests share: a probe run under a private X server in
// a fresh copy of the sample working folder, and the colour test of a
// screenshot's pixel.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace guitest {

// Every channel within the 16-bit screen's loss.
bool NearRgb(uint32_t rgb, uint32_t expected);

constexpr int kNoDisplay = -2;

// Runs the probe with the arguments on a new Xvfb (the program `xvfb`) in a
// fresh copy of "gamedata": prepare() may change the copy first, inspect()
// looks at what the run left in it. The probe's exit code; -1 when it did
// not end in time, kNoDisplay when the server did not come up.
int RunProbe(const std::string& xvfb, const char* probe, const std::vector<std::string>& arguments,
             const std::function<void()>& prepare = {}, const std::function<void()>& inspect = {});

} // namespace guitest
