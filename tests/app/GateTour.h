#pragma once
// What the tours of the whole program at the test gate share: the login road
// into the harbour as input script steps, a fixture that prepares the copied
// game folder, the gate and the tour, and the requests and screenshots a
// tour leaves.
#include "GameFolderRun.h"

#include "support/ScopedWorkDir.h"
#include "tools/gate/Gate.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace testsupport {
class BmpImage;
}

namespace gamerun {

// From the region form through the sample account's login, its character
// and "Play" into the harbour, with a minute for the world to settle.
inline constexpr const char* kLoginRoad = R"(click 200 152
wait 2
click 310 152
wait 2
type sailor
click 400 260
type sailor
click 428 367
waitlog connect 30000 OnConnect
waitlog select 30000 NetLoginSuccess - CharNum:
wait 20
click 200 380
wait 10
click 204 550
wait 60
)";

// Pixels that differ between the two screenshots inside the rectangle (its
// right and bottom edges outside).
int ChangedPixels(const testsupport::BmpImage& a, const testsupport::BmpImage& b, int left, int top, int right,
                  int bottom);

class GateTourProgram : public ::testing::Test {
protected:
    // The sample world's gate and "tour.txt" with the login road and then
    // the tour's own steps.
    void PrepareTour(const std::string& steps);
    // The requests of that command the gate received, in order.
    std::vector<gixgate::GatePacket> Received(uint16_t cmd);
    // Copies the screenshots to the folder the variable names, when set,
    // for a developer to look at.
    static void KeepShots(const char* variable, std::span<const char* const> shots);
    // Runs the tour in a real window: skipped without Xvfb, failed when the
    // run did not reach its end.
    void RunTour();

    const testsupport::ScopedWorkDir m_dir;
    std::unique_ptr<gixgate::Gate> m_gate;
};

} // namespace gamerun
