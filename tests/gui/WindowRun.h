#pragma once
// Runs a window probe in a real window: a private X server, a copy of the
// sample working folder (gone again afterwards), and the probe started there
// with the path its screenshot goes to.
#include <string>

namespace guitest {

// Where a window test keeps its screenshot for a developer to look at: the
// test binary's build folder, which outlives the test's working folder.
std::string ShotPath(const char* name);

// What RunInWindow answers when no probe ran.
constexpr int kNoXvfb = -100;
constexpr int kNoDisplay = -101;

// The probe's exit code (-1 when it overran its deadline), or one of the above.
int RunInWindow(const char* probe, const std::string& shot);

} // namespace guitest
