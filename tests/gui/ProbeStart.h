#pragma once
// How a window probe runs the program: the static start-up, the font the font
// script would declare (the GUI starts only with one), the probe's own forms
// and hooks, then the entry function with "startgame", the probe's scene
// standing as the first scene.
#include <functional>
#include <string>

namespace guitest {

// The probe's whole run, its exit code: 2 without a screenshot argument
// (else `shot` takes it), 4 when the entry function failed, else what the
// probe's scene left in `result`. `declare` runs before the entry function;
// `createScene` where the program would create its first scene.
// When only the dummy video driver came up there is no real window to look
// at: the program is told to end, `result` becomes 3 and the answer is true.
bool EndWithoutRealWindow(int& result);

int RunProbe(int argc, char** argv, const char* counterPrefix, std::string& shot, const int& result,
             const std::function<void()>& declare, const std::function<void()>& createScene);

} // namespace guitest
