// The README's promises of the sample world played in the whole program, in
// a real window, against the gate of ./run.sh with its ledger: what the
// player sees and what the gate holds must agree. Each tour leaves
// screenshots; the gate's side is checked after the run.
#include "GateTour.h"

#include "support/Pictures.h"
#include "tools/gate/GateBag.h"
#include "tools/gate/GateFight.h"
#include "tools/gate/GateMap.h"

#include <algorithm>

namespace {

constexpr uint16_t kDieReturn = 10;
constexpr uint16_t kAction = 6;
constexpr uint8_t kWalk = 1;

// "fall" on the say line: the player falls and the relive question comes;
// its "OK" answers yes, the gate makes the character anew (the welcome page
// comes again with the entry: its "Bye" closes it), and a click on the
// ground afterwards walks there.
const char kFallTour[] = R"(shot before-fall.bmp
click 140 580
type fall
key Return
waitlog FromGateServer 60000 ]535
wait 20
shot fallen.bmp
click 360 332
waitlog FromGateServer 60000 ]516
wait 40
shot risen.bmp
click 286 358
wait 10
click 520 440
wait 80
shot walked.bmp
quit
)";

class PromisesTourProgram : public gamerun::GateTourProgram {
protected:
    void Prepare(const char* tour)
    {
        PrepareTour(tour);
        m_map = gamerun::SampleWorld().map;
        m_play = gixgate::InstallPlay(*m_gate, m_map);
    }

    // The walks the gate received after the first die-return request.
    int WalksAfterDieReturn()
    {
        const std::vector<gixgate::GatePacket> received = m_gate->Received();
        const auto dieReturn = std::find_if(received.begin(), received.end(),
                                            [](const gixgate::GatePacket& p) { return p.Cmd() == kDieReturn; });
        return static_cast<int>(std::count_if(dieReturn, received.end(), [](gixgate::GatePacket packet) {
            if (packet.Cmd() != kAction)
                return false;
            packet.Long();
            packet.Long();
            return packet.Byte() == kWalk;
        }));
    }

    gixgate::GateMap m_map;
    gixgate::GatePlay m_play;
};

TEST_F(PromisesTourProgram, AfterAFallAndTheReliveAnswerThePlayerWalksAgainInARealWindow)
{
    Prepare(kFallTour);
    RunTour();
    if (IsSkipped() || HasFatalFailure())
        return;
    const char* const shots[] = {"before-fall.bmp", "fallen.bmp", "risen.bmp", "walked.bmp"};
    KeepShots("GIX_PROMISE_SHOTS", shots);

    const std::vector<gixgate::GatePacket> answers = Received(kDieReturn);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(gixgate::GatePacket(answers[0]).Byte(), 2) << "yes to the question of kind 2";
    EXPECT_GE(WalksAfterDieReturn(), 1) << "the click on the ground after the relive walks";
    const gixgate::GatePoint at = m_play.fight->PlayerPos();
    EXPECT_TRUE(at.x != m_map.x || at.y != m_map.y) << "the gate moved the player";
    EXPECT_EQ(m_play.bag->Count(m_map.playerWorldId, 2), 5) << "the fall took none of the apples";

    const testsupport::BmpImage risen("risen.bmp");
    const testsupport::BmpImage walked("walked.bmp");
    ASSERT_TRUE(risen.IsLoaded() && walked.IsLoaded());
    EXPECT_GT(gamerun::PixelsApart(risen, walked, 0, 60, 800, 500), 1000) << "the view follows the walk";
}

} // namespace
