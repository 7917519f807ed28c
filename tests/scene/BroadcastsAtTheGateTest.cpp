// The server's notices and character state broadcasts against the test
// gate's sample world: the player's fall with its notices and relive
// question, a burning cell and the ping value, a character's side, appended
// look and event name, the repair mode, the barber, the team PK challenge
// and the yes/no question with the answers that go back.
#include "LoginSceneFixture.h"
#include "support/SampleGateWorld.h"
#include "support/WorldSamples.h"

#include "base/MessageFormat.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/ActionRequests.h"
#include "net/NetChaRecords.h"
#include "net/NetCommands.h"
#include "scene/CGameScene.h"
#include "scene/CLargerMap.h"
#include "scene/CMapMask.h"
#include "support/ChatLines.h"
#include "support/ShownBox.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateMap.h"
#include "ui/CEquipMgr.h"
#include "ui/CHaircutMgr.h"
#include "ui/CPkDialog.h"
#include "world/CActionState.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CEventEntity.h"
#include "world/MoveValues.h"
#include "world/SChaAttr.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

constexpr uint16_t kCmdDieReturn = 10;
constexpr uint16_t kCmdUpdateHair = 20;
constexpr uint16_t kCmdTeamPkAnswer = 22;
constexpr uint16_t kCmdConfirmAnswer = 24;
constexpr uint16_t kCmdItemRepair = 23;
constexpr int kTextRepairHint = 826;
constexpr int kHairOkEffect = 334;
constexpr int kGlowEffect = 360;

class BroadcastsAtTheGateTest : public GateWorldFixture {
protected:
    // Logged in as Marin, who leads the guild, with the characters in sight.
    void Enter(gixgate::Gate& gate)
    {
        ASSERT_TRUE(EnterWorld(gate, "sailor", "sailor", "Marin"));
        ASSERT_TRUE(RunUntil([] { return Other("Marco") && Other("Harbour Keeper"); }));
    }
    static CCharacter* Other(const std::string& name)
    {
        const gixgate::GateMap map = testsupport::SampleGateOptions().map;
        const uint32_t worldId = gixgate::WorldIdInSight(map, name);
        return worldId ? CGameApp::GetCurScene()->SearchByID(worldId) : nullptr;
    }
    // A press of the form's button, as the mouse gives it.
    static void Press(GUI::CForm* form, const char* button)
    {
        auto* control = form ? dynamic_cast<GUI::CTextButton*>(form->Find(button)) : nullptr;
        ASSERT_NE(control, nullptr) << button;
        control->DoClick();
    }
    static bool NoticeShown(const std::string& text)
    {
        const std::vector<std::string> lines = testsupport::ChatTexts();
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
};

} // namespace

TEST_F(BroadcastsAtTheGateTest, ThePlayersFallBringsTheFightNoticesAndTheReliveQuestion)
{
    gixgate::Gate gate(SampleWorldWithoutSchedule());
    Enter(gate);
    CCharacter* anna = CGameScene::GetMainCha();

    CS_Say("fall");
    const std::string beaten = FormatMessageText(Text(308), "Forest Wolf", 5, "Marin", 0, 0);
    ASSERT_TRUE(RunUntil([&] { return NoticeShown(beaten); })) << "the notice takes its arguments in its own order";
    EXPECT_EQ(anna->GetChaAttr().Get(SChaAttr::kHP), 0);
    ASSERT_TRUE(RunUntil([] { return testsupport::ShownSelectBox().text == "Rise at the harbour?"; }));
    // The question comes last: nothing is gained by a fall.
    for (const std::string& line : testsupport::ChatTexts())
        EXPECT_EQ(line.find(" gained "), std::string::npos) << line;

    Press(testsupport::ShownSelectBox().form, "btnYes");
    ASSERT_TRUE(gate.WaitForCommand(kCmdDieReturn)) << "the answer is the die-return request";
    // The gate makes her anew in the map, alive: she takes actions again.
    ASSERT_TRUE(RunUntil([] {
        CCharacter* main = CGameScene::GetMainCha();
        return main && main->GetChaAttr().Get(SChaAttr::kHP) > 0 && !main->GetActor()->GetIsDie() &&
               CGameApp::GetCurScene()->GetControlFlag().IsSet(CGameScene::kFlagAlive);
    })) << "the gate revives her";
    EXPECT_TRUE(CGameScene::GetMainCha()->GetActor()->PlayPose(1, false, false));
    ASSERT_TRUE(RunUntil([] { return std::string(CGameScene::GetMainCha()->GetGuildName()) == "Gulls"; }))
        << "the guild's name over her head comes back with her";
    EXPECT_STREQ(CGameScene::GetMainCha()->GetGuildMotto(), "Together");
}

TEST_F(BroadcastsAtTheGateTest, ThePlayersCellBurnsUntilItIsSweptAndThePingArrives)
{
    gixgate::Gate gate(SampleWorldWithoutSchedule());
    Enter(gate);
    CGameScene* scene = CGameApp::GetCurScene();
    const int listed = scene->GetListedEffectCnt();
    g_nLastPing = 0;

    CS_Say("burn");
    ASSERT_TRUE(RunUntil([&] { return g_nLastPing == 42; }));
    EXPECT_EQ(scene->GetListedEffectCnt(), listed + 1) << "the burning ground's effect on the cell";
    CS_Say("sweep");
    EXPECT_TRUE(RunUntil([&] { return scene->GetListedEffectCnt() == listed; }));
}

// Map masks announcing more cells than their bytes hold bits are refused,
// and the client goes on: the ping sent after them is answered and its value
// taken, and the larger map keeps the mask it had.
TEST_F(BroadcastsAtTheGateTest, AMaskOfMoreCellsThanItsBitsIsRefusedAndTheClientGoesOn)
{
    gixgate::Gate gate(SampleWorldWithoutSchedule());
    Enter(gate);
    ASSERT_NE(g_pMapMask, nullptr);
    ASSERT_NE(CGameScene::GetLargerMap(), nullptr);
    const int32_t width = g_pMapMask->m_nWidth;
    g_nLastPing = 0;
    const struct {
        uint32_t width;
        uint32_t height;
        size_t size;
    } kMasks[] = {{0x7FFFFFFF, 0x7FFFFFFF, 48}, {65535, 65535, 96}};
    for (const auto& m : kMasks) {
        std::string block(m.size, '\0');
        for (int i = 0; i < 4; ++i) {
            block[32 + i] = static_cast<char>(m.width >> (8 * i));
            block[36 + i] = static_cast<char>(m.height >> (8 * i));
            block[44 + i] = static_cast<char>(m.size >> (8 * i));
        }
        const gixgate::GateMessage message =
            gixgate::GateMessage(CMD_SC_MAP_MASK).Long(0).Byte(1).Sequence(block.data(), block.size());
        ASSERT_TRUE(gate.Send(message));
    }
    ASSERT_TRUE(gate.Send(gixgate::GateMessage(CMD_SC_PING).Long(77)));
    ASSERT_TRUE(gate.Send(gixgate::GateMessage(CMD_SC_PING_STAT).Long(43)));
    const std::optional<gixgate::GatePacket> answer = gate.WaitForCommand(CMD_CS_PING);
    ASSERT_TRUE(answer);
    EXPECT_EQ(gixgate::GatePacket(*answer).Long(), 77u);
    ASSERT_TRUE(RunUntil([] { return g_nLastPing == 43; }));
    const std::string protocol = ReadLog("protocol");
    EXPECT_NE(protocol.find("map mask of 2147483647 x 2147483647 cells in 0 bits; refused"), std::string::npos)
        << protocol;
    EXPECT_NE(protocol.find("map mask of 65535 x 65535 cells in 384 bits; refused"), std::string::npos);
    EXPECT_EQ(g_pMapMask->m_nWidth, width);
}

// "smile": the lantern's glow (its record's message effect) plays on Marco
// at his chest, drawn over his body rather than hidden in it.
TEST_F(BroadcastsAtTheGateTest, TheLanternsGlowPlaysOnMarcoAboveHisFeetAndOverHisBody)
{
    gixgate::Gate gate(SampleWorldWithoutSchedule());
    Enter(gate);
    CCharacter* marco = Other("Marco");
    CGameScene* scene = CGameApp::GetCurScene();
    const CEffectObj* glow = nullptr;

    CS_Say("smile");
    ASSERT_TRUE(RunUntil([&] {
        for (int i = 0; i < scene->GetEffectCnt() && !glow; ++i) {
            const CEffectObj* effect = scene->GetEffect(i);
            if (effect->IsValid() && effect->GetFollowNode() == marco && effect->GetTag() == kGlowEffect)
                glow = effect;
        }
        return glow != nullptr;
    }));
    ASSERT_TRUE(RunUntil([&] { return glow->GetEffectCtrl()->GetPartCtrl()->GetPos().z > marco->GetPos().z + 0.5f; }))
        << "at the dummy of his chest, not at his feet";
    EXPECT_FALSE(glow->GetEffectCtrl()->GetPartCtrl()->IsUseZBuff()) << "drawn over the body";
}

TEST_F(BroadcastsAtTheGateTest, ASidesLookAndEventNameFollowTheServerAndThePlayerRepairs)
{
    gixgate::Gate gate(SampleWorldWithoutSchedule());
    Enter(gate);
    CCharacter* marco = Other("Marco");
    CCharacter* keeper = Other("Harbour Keeper");
    // The keeper carries the harbour gate's event, as a record with an
    // event brings it.
    const stNetEvent event{keeper->GetWorldID(), 0, 1, "gate"};
    event.BindTo(keeper);
    ASSERT_NE(keeper->GetEvent(), nullptr);

    CS_Say("colours");
    ASSERT_TRUE(RunUntil([&] { return marco->GetAppendPart(0) == 3710; }));
    EXPECT_EQ(marco->GetPartID(5), 3710) << "the harbour's colours have a model for his body";
    EXPECT_EQ(marco->GetSideID(), 2);
    EXPECT_EQ(keeper->GetEvent()->GetName(), "Harbour gate");

    CS_Say("repair");
    EXPECT_TRUE(RunUntil([] {
        const CActionState* state = CGameScene::GetMainCha()->GetActor()->GetCurState();
        return state && std::string(state->GetClassName()) == "CRepairState";
    }));
}

TEST_F(BroadcastsAtTheGateTest, TheBarberChallengeAndQuestionOpenAndTheirAnswersGoBack)
{
    gixgate::Gate gate(SampleWorldWithoutSchedule());
    Enter(gate);
    CCharacter* anna = CGameScene::GetMainCha();

    CS_Say("barber");
    ASSERT_TRUE(RunUntil([] { return g_stHaircutMgr.GetForm() && g_stHaircutMgr.GetForm()->GetIsShow(); }));
    Press(g_stHaircutMgr.GetForm(), "btnRightHair");
    Press(g_stHaircutMgr.GetForm(), "btnYes");
    ASSERT_TRUE(gate.WaitForCommand(kCmdUpdateHair));
    EXPECT_TRUE(RunUntil([&] { return CountEffects(anna, kHairOkEffect) == 1; })) << "the gate's \"ok\"";

    CS_Say("challenge");
    ASSERT_TRUE(RunUntil([] { return g_stPkDialog.GetForm()->GetIsShow(); }));
    Press(g_stPkDialog.GetForm(), "btnYes");
    std::optional<gixgate::GatePacket> accepted = gate.WaitForCommand(kCmdTeamPkAnswer);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->Byte(), 1);

    CS_Say("question");
    const std::string question = FormatMessageText(Text(559), "Harbour Keeper", 300);
    ASSERT_TRUE(RunUntil([&] { return testsupport::TopModalBoxText() == question; }));
    Press(testsupport::TopModalBox(), "btnNo");
    std::optional<gixgate::GatePacket> answer = gate.WaitForCommand(kCmdConfirmAnswer);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Byte(), 0);
}

// The repair mode tells the player how to repair and how to leave; Esc
// leaves it and closes the bag it opened, and a click on an item sends the
// repair and ends it.
TEST_F(BroadcastsAtTheGateTest, TheRepairModeShowsHowToLeaveAndEndsByEscOrTheItem)
{
    gixgate::Gate gate(SampleWorldWithoutSchedule());
    Enter(gate);
    const auto repairing = [] {
        const CActionState* state = CGameScene::GetMainCha()->GetActor()->GetCurState();
        return state && std::string(state->GetClassName()) == "CRepairState";
    };
    // The loading screen ends, and with it the wait for the player's keys.
    EndLoadingScreen();
    ASSERT_TRUE(g_pGameApp->IsInputReady());
    GUI::CForm* bag = g_stEquipMgr.GetItemForm();
    ASSERT_NE(bag, nullptr);
    ASSERT_FALSE(bag->GetIsShow());

    CS_Say("repair");
    ASSERT_TRUE(RunUntil(repairing));
    EXPECT_TRUE(bag->GetIsShow());
    EXPECT_TRUE(NoticeShown(Text(kTextRepairHint)));
    PressKey("escape");
    EXPECT_TRUE(RunUntil([&] { return !repairing() && !bag->GetIsShow(); })) << "the mode closes the bag it opened";

    CS_Say("repair");
    ASSERT_TRUE(RunUntil(repairing));
    GUI::CGoodsGrid* grid = g_stEquipMgr.GetGoodsGrid();
    int cell = 0;
    while (cell < grid->GetMaxNum() && !grid->GetItem(cell))
        ++cell;
    ASSERT_LT(cell, grid->GetMaxNum()) << "the sample bag holds an item";
    int x = 0, y = 0;
    ASSERT_TRUE(grid->GetCellCentre(cell, x, y));
    GUI::CFormMgr::I().MouseRun(x, y, 0x01 | 0x08);
    GUI::CFormMgr::I().MouseRun(x, y, 0x10);
    std::optional<gixgate::GatePacket> request = gate.WaitForCommand(kCmdItemRepair);
    ASSERT_TRUE(request);
    EXPECT_TRUE(RunUntil([&] { return !repairing(); })) << "the item's click ends the mode";
}
