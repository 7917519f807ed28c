#pragma once
// Runs of the whole program, as a player starts it, in a copy of the
// project's game folder in the current folder, and what its logs say.
#include "tools/gate/Gate.h"
#include "tools/gate/GateFight.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gamerun {

constexpr std::chrono::seconds kStartDeadline(120);
inline const std::vector<std::string> kHeadless = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};

// Removes the log folders of earlier runs, so the next run's are the only ones.
void RemoveRunLogs();
// A copy of the project's game folder as the checkout holds it
// (testsupport::CopyCheckoutGameFolder), its binary tables left out.
void CopyGameFolder();
// The copied game folder made ready to play against the test gate's sample
// world: the binary tables converted, the logs of that run removed, and the
// configuration pointed at a gate on that port; its log boxes stay on, as a
// player has them. False when the conversion failed.
bool PrepareSampleWorldRun(uint16_t gatePort);
// Runs the program headless with the arguments until it ends; its exit code.
int RunToTheEnd(const std::vector<std::string>& args);
// The same in a real 800 x 600 window under a private X server (its output
// in "window-run.log"); kNoXvfb without Xvfb, kNoDisplay when it did not
// come up.
constexpr int kNoXvfb = -1000;
constexpr int kNoDisplay = -1001;
int RunInWindow(const std::vector<std::string>& args);
// The text of a log channel of the run, gathered from every log folder (the
// first copy of the program logs to "log", copies running at the same time
// to "log1", "log2", ...).
std::string RunLog(const std::string& channel);
// The gate of ./run.sh in this process: the sample world on a free port,
// with the gixgate program's bag, walks and fights.
struct SampleGate {
    SampleGate();
    std::unique_ptr<gixgate::Gate> gate;
    gixgate::GatePlay play;
};
bool Holds(const std::string& text, const std::string& part);

} // namespace gamerun
