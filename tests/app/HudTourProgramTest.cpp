// The HUD in the whole program, in a real window, against the test gate's
// sample world: the login road into the harbour, the gate's attribute update
// moving the bars, the hit that kills the player with the relive form and its
// click, and the server's relive question answered yes, which brings the
// character back into the map. Each step leaves a
// screenshot; the gate drives its side from a thread of the test, each step
// started when the program's previous screenshot or request is there.
#include "GateTour.h"

#include "support/Pictures.h"
#include "support/WaitFor.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateHud.h"

#include <optional>
#include <thread>

namespace {

constexpr uint32_t kPlayer = 1001;
constexpr uint16_t kDieReturn = 10;

// After the login road: the relive form's button where the HUD centres the
// form, the welcome page's "Bye" (it comes again as the gate makes the
// character anew in the map), and the yes/no box's "OK".
const char kTour[] = R"(shot world.bmp
waitlog exp 60000 1234
wait 10
shot bars.bmp
wait 60
shot relive.bmp
click frmRelive.btnYes
waitlog FromGateServer 60000 ]516
wait 30
click frmNPCchat.btnNo
wait 10
shot risen.bmp
waitlog Marin+1001 60000 4242
wait 10
shot ask.bmp
click frmSelect.btnYes
waitlog FromGateServer 60000 ]535
waitlog FromGateServer 60000 ]516
wait 10
shot answered.bmp
quit
)";

// The first die-return request after those already seen, with its way.
std::optional<int> NextWay(gixgate::Gate& gate, size_t& seen)
{
    std::optional<int> way;
    testsupport::WaitFor(
        [&] {
            size_t count = 0;
            for (gixgate::GatePacket packet : gate.Received())
                if (packet.Cmd() == kDieReturn && ++count > seen) {
                    way = packet.Byte();
                    seen = count;
                    return true;
                }
            return false;
        },
        gamerun::kStepLimit);
    return way;
}

class HudTourProgram : public gamerun::GateTourProgram {
protected:
    void SetUp() override { PrepareTour(kTour); }

    // The gate's side of the tour, step by step behind the program's.
    void DriveGate()
    {
        if (!gamerun::WaitForShot("world.bmp"))
            return;
        m_gate->Send(gixgate::HudBarsMessage(kPlayer, 40, 100, 5, 20, 1234, 11));
        if (!gamerun::WaitForShot("bars.bmp"))
            return;
        m_gate->Send(gixgate::HudKillMessage(kPlayer));
        m_firstWay = NextWay(*m_gate, m_seen);
        // The question waits for the character made anew in the map.
        if (!gamerun::WaitForShot("risen.bmp"))
            return;
        m_gate->Send(gixgate::HudReliveAskMessage(4242, 2, "Rise where you fell?"));
        m_secondWay = NextWay(*m_gate, m_seen);
    }

    size_t m_seen = 0;
    std::optional<int> m_firstWay;
    std::optional<int> m_secondWay;
};

} // namespace

TEST_F(HudTourProgram, TheBarsMoveThePlayerDiesAndIsAskedBackInARealWindow)
{
    std::thread gate([this] { DriveGate(); });
    RunTour();
    gate.join();
    if (IsSkipped() || HasFatalFailure())
        return;
    EXPECT_EQ(m_firstWay, 1) << "the relive form's click";
    EXPECT_EQ(m_secondWay, 2) << "yes to the question of kind 2";

    const char* const shots[] = {"world.bmp", "bars.bmp", "relive.bmp", "ask.bmp", "answered.bmp"};
    KeepShots("GIX_HUD_SHOTS", shots);
    const testsupport::BmpImage world("world.bmp");
    const testsupport::BmpImage bars("bars.bmp");
    const testsupport::BmpImage relive("relive.bmp");
    ASSERT_TRUE(world.IsLoaded() && bars.IsLoaded() && relive.IsLoaded());
    // The HP bar of the status panel, 92 pixels from x 4 at y 62..68,
    // shortens to 40 percent.
    EXPECT_GT(gamerun::PixelsApart(world, bars, 4, 62, 96, 68), 200) << "the HP bar moved";
    EXPECT_NE(relive.At(400, 220), bars.At(400, 220)) << "the relive form stands in the middle";
}
