#pragma once
// How a window probe runs the program: the static start-up, the font the font
// script would declare (the GUI starts only with one), the probe's own forms
// and hooks, then the entry function with "startgame", the probe's scene
// standing as the first scene.
#include <functional>

namespace guitest {

// `declare` runs before the entry function; `createScene` where the program
// would create its first scene. The entry function's exit code.
int RunProgram(const char* counterPrefix, const std::function<void()>& declare,
               const std::function<void()>& createScene);

} // namespace guitest
