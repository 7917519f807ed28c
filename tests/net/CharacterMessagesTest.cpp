/*
 * Sends character packets through the client's dispatcher and checks what they do to the scene,
 * its characters, the boats, the equipment and the logs. The fixture makes a small world with a
 * hero and a wolf and a network interface to parse the packets. A packet is built with the gate's
 * own writers, loses its frame head and goes to the dispatcher, which returns 1 when it is taken
 * and 0 when it is refused or dropped. Some effects are there at once; others wait in the synchro
 * manager until its FrameMove is called. The last tests feed in saved inputs and damaged copies of
 * them.
 */
#include "DamagedMessages.h"
#include "DispatcherInput.h"
#include "DispatcherWorld.h"
#include "support/SampleGateWorld.h"
#include "support/ScopedWorkDir.h"
#include "support/WorldSamples.h"

#include "app/CGameApp.h"
#include "base/MessageFormat.h"
#include "net/NetChaSync.h"
#include "net/NetCommands.h"
#include "gui/core/CFormMgr.h"
#include "net/NetIF.h"
#include "platform/MessageQueue.h"
#include "scene/CWorldScene.h"
#include "tables/CSkillRecord.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateMessage.h"
#include "ui/CBoatMgr.h"
#include "ui/CEquipMgr.h"
#include "ui/CMiniMapMgr.h"
#include "ui/EnterMapTime.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/CSynchroManage.h"
#include "world/SChaAttr.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using gixgate::GateActor;
using gixgate::GateMessage;

namespace {

constexpr int kDeckhand = DispatcherWorld::kDeckhand;
constexpr int kWolf = DispatcherWorld::kWolf;
constexpr uint32_t kHeroID = DispatcherWorld::kHeroID;
constexpr uint32_t kWolfID = DispatcherWorld::kWolfID;
// No character in the fixture's world has this id, so packets naming it take the path for a
// character out of sight.
constexpr uint32_t kAbsentID = 5;
constexpr uint16_t kSlash = DispatcherWorld::kSlash;
constexpr uint16_t kFireArrow = 2;
// The skill table has no record for this id, which the default skill test relies on.
constexpr uint16_t kNoSkill = 499;

// The dispatcher's world in the sample harbour (see DispatcherWorld) and a
// network interface to dispatch the messages; the character log channels
// are on.
class CharacterMessagesTest : public WorldSampleTest {
protected:
    void SetUp() override
    {
        WorldSampleTest::SetUp();
        // The global has to point at m_App while packets are handled. The old value is kept
        // because m_App goes away with the fixture.
        m_pSavedApp = g_pGameApp;
        g_pGameApp = &m_App;
        LGInfo logging{};
        // Many checks here read the channels' files, so logging has to be on before the first
        // packet is dispatched.
        logging.bEnableAll = true;
        m_App.Vexlor::VLGameApp::LG_Config(logging);
        m_pNet = std::make_unique<NetIF>();
        const std::string tables = testsupport::SampleTables();
        // The tables come before the world, whose characters are made from their records.
        ASSERT_TRUE(m_World.LoadTables(tables));
        MakeWorld();
    }
    // The world made anew; a scene made before goes with its updates.
    void MakeWorld()
    {
        // A failed assertion leaves only this function. In SetUp that is enough, since the test
        // body is then skipped.
        ASSERT_TRUE(m_World.Make());
        // Both pointers are fetched again after each Make, because the earlier characters went
        // with their scene.
        m_pHero = m_World.Hero();
        m_pWolf = m_World.Wolf();
    }
    void TearDown() override
    {
        // The equipment manager is global, so skills learned from a bag would otherwise still be
        // known in the next test.
        g_stEquipMgr.ClearLearnedSkills();
        m_World.Clear();
        // Entering the world switched the forms to the world's template.
        GUI::CFormMgr::I().Clear();
        m_pNet.reset();
        // Put back only after the world, the forms and the interface are gone, so that they still
        // find m_App while they are taken down.
        g_pGameApp = m_pSavedApp;
        WorldSampleTest::TearDown();
    }

    int Dispatch(const GateMessage& message)
    {
        // Frame puts a head before the command id and fields. The dispatcher wants the bytes after
        // it, so both the pointer and the size are moved by kFrameHead.
        const gixgate::Bytes frame = message.Frame();
        return DispatchFuzzInput(*m_pNet, frame.data() + gixgate::kFrameHead, frame.size() - gixgate::kFrameHead);
    }
    static GateMessage HpUpdate(uint32_t worldId, uint8_t type, int32_t hp)
    {
        // The fields are the character, the kind of update, a count of one, then the attribute and
        // its value. Kind 0 is the initial list, which is applied during the dispatch.
        return GateMessage(CMD_SC_SYN_ATTR).Long(worldId).Byte(type).Short(1).Byte(SChaAttr::kHP).Long(static_cast<uint32_t>(hp));
    }
    bool ProtocolLogHas(const std::string& text) const { return LogHas("protocol", text); }
    // Anna, a deckhand, entering the map of the gate's sample world.
    int EnterMap(const gixgate::GateMap& map)
    {
        const gixgate::GateCharacter anna{"Anna", "", 10, gixgate::MakeGateLook(kDeckhand, 2000)};
        return Dispatch(
            gixgate::EnterMapMessage(map, testsupport::SampleWares().sloop, testsupport::SampleWares().kit, anna));
    }
    static GateActor Actor(const char* name, int32_t type, uint8_t ctrl, uint32_t worldId)
    {
        // The look repeats the actor's type in 16 bits; the types used in these tests, up to 4999,
        // fit.
        return GateActor{worldId, type, name, ctrl, 1000, 2000, 0, 1, gixgate::MakeGateLook(static_cast<int16_t>(type)), {}};
    }

    CGameApp m_App;
    CCharacter* m_pHero = nullptr;
    CCharacter* m_pWolf = nullptr;

private:
    CGameApp* m_pSavedApp = nullptr;
    std::unique_ptr<NetIF> m_pNet;
    DispatcherWorld m_World;
};

TEST_F(CharacterMessagesTest, AnInitialAttributeListAppliesAtOnceOthersWhenTheirTurnComes)
{
    ASSERT_EQ(Dispatch(HpUpdate(kWolfID, 0, 40)), 1);
    EXPECT_EQ(m_pWolf->GetChaAttr().Get(SChaAttr::kHP), 40);

    // Kind 2 is only queued: the packet is taken, but the hero keeps 100 HP until the synchro
    // manager runs.
    ASSERT_EQ(Dispatch(HpUpdate(kHeroID, 2, 70)), 1);
    EXPECT_EQ(m_pHero->GetChaAttr().Get(SChaAttr::kHP), 100);
    // One millisecond past the longest wait makes the queued update due, whatever it was waiting
    // for.
    GetSynchroManage().FrameMove(CGameApp::GetCurTick() + CStateSynchro::kMaxWaitMs + 1);
    EXPECT_EQ(m_pHero->GetChaAttr().Get(SChaAttr::kHP), 70);
}

// A server that gives the player's life back with only its HP must not
// leave the character dead: it walks again, and the scene takes clicks.
TEST_F(CharacterMessagesTest, ALifeUpdateAfterDeathLetsTheMainCharacterActAgain)
{
    CGameScene* scene = m_pHero->GetScene();
    ASSERT_NE(scene, nullptr);
    // The scene's alive flag follows the main character, so the test means something only if the
    // hero is that character.
    ASSERT_EQ(CGameScene::GetMainCha(), m_pHero);
    ASSERT_EQ(Dispatch(HpUpdate(kHeroID, 1, 0)), 1);
    // The death is queued like any other update. It has to be applied before the new HP is sent,
    // or the hero would never have been dead.
    GetSynchroManage().FrameMove(CGameApp::GetCurTick() + CStateSynchro::kMaxWaitMs + 1);
    ASSERT_TRUE(m_pHero->GetActor()->GetIsDie());
    ASSERT_FALSE(scene->GetControlFlag().IsSet(CGameScene::kFlagAlive));

    ASSERT_EQ(Dispatch(HpUpdate(kHeroID, 1, 100)), 1);
    GetSynchroManage().FrameMove(CGameApp::GetCurTick() + CStateSynchro::kMaxWaitMs + 1);
    EXPECT_FALSE(m_pHero->GetActor()->GetIsDie());
    EXPECT_TRUE(scene->GetControlFlag().IsSet(CGameScene::kFlagAlive));
    EXPECT_TRUE(m_pHero->GetActor()->PlayPose(1, false, false)) << "a new action is taken";
}

TEST_F(CharacterMessagesTest, UpdatesForACharacterOutOfSightAreDroppedWithTheirLines)
{
    // The log only grows, so the kind that must stay silent is sent first; after the initial kind
    // has logged this line, its absence could no longer be checked.
    const std::string attrMiss = FormatMessageText(Text(279), kAbsentID);
    Dispatch(HpUpdate(kAbsentID, 2, 70));
    EXPECT_FALSE(ProtocolLogHas(attrMiss)) << "only the initial kind logs a miss";
    Dispatch(HpUpdate(kAbsentID, 0, 70));
    EXPECT_TRUE(ProtocolLogHas(attrMiss));

    Dispatch(GateMessage(CMD_SC_SYN_SKILLSTATE).Long(kAbsentID).Byte(0));
    EXPECT_TRUE(ProtocolLogHas(FormatMessageText(Text(266), kAbsentID)));
    // An update for a missing character must not be queued, or it would come due later with nobody
    // to apply it to.
    EXPECT_EQ(GetSynchroManage().GetCount(), 0u);
}

TEST_F(CharacterMessagesTest, TheDefaultSkillChangesOnlyToAKnownSkill)
{
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_SKILL_NOTICE).Long(0).Short(kFireArrow)), 1);
    EXPECT_EQ(CCharacter::GetDefaultSkill(), GetSkillRecordInfo(kFireArrow));

    // An unknown skill is not a refusal: the packet is taken, the earlier default stays, and only
    // the log tells of it.
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_SKILL_NOTICE).Long(0).Short(kNoSkill)), 1);
    EXPECT_EQ(CCharacter::GetDefaultSkill(), GetSkillRecordInfo(kFireArrow));
    EXPECT_TRUE(ProtocolLogHas(FormatMessageText(Text(293), int(kNoSkill))));
}

TEST_F(CharacterMessagesTest, ASkillBagGoesToTheEquipmentWithItsDefaultSkill)
{
    // The bag belongs to the player's human, so the boat manager is told who that is first. Reset
    // at the end takes the hero out of this global again.
    g_stBoatMgr.SetHuman(m_pHero);
    GateMessage bag(CMD_SC_SYN_SKILLBAG);
    bag.Long(kHeroID).Short(kFireArrow).Byte(0).Short(1);
    // The one entry of the bag. Its second byte, 3, is the level that GetBagLevel gives back
    // below.
    bag.Short(kSlash).Byte(1).Byte(3).Short(5).Short(0).Short(0).Long(0).Short(0);
    ASSERT_EQ(Dispatch(bag), 1);
    EXPECT_EQ(CCharacter::GetDefaultSkill(), GetSkillRecordInfo(kFireArrow));
    ASSERT_EQ(g_stEquipMgr.FindLearnedSkill(kSlash), GetSkillRecordInfo(kSlash));
    EXPECT_EQ(g_stEquipMgr.FindLearnedSkill(kSlash)->GetBagLevel(), 3);
    g_stBoatMgr.Reset();
}

TEST_F(CharacterMessagesTest, ATeamIdIsSetOnACharacterInSightAndAlwaysLogged)
{
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_CHA_VALUE).Long(kWolfID).Long(900)), 1);
    EXPECT_EQ(m_pWolf->GetTeamLeaderID(), 900u);

    // A second leader id, 901, would show up on the hero or the wolf if the packet for the absent
    // character were applied to the wrong one.
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_CHA_VALUE).Long(kAbsentID).Long(901)), 1);
    EXPECT_EQ(m_pHero->GetTeamLeaderID(), 0u);
    EXPECT_EQ(m_pWolf->GetTeamLeaderID(), 900u);
    const std::string line = FormatMessageText(Text(300), 901u, kAbsentID);
    EXPECT_NE(ReadLogText("nofind(g)-5").find(line), std::string::npos);
}

TEST_F(CharacterMessagesTest, ACharacterLeavingSightGoesOutOfUseAndAnOwnBoatLeavesItsRoom)
{
    // With the flag at 0 the character goes out of use; a flag of 1 asks only for hiding, which a
    // later test covers.
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_ACTOR_DESTROY).Byte(0).Long(kWolfID)), 1);
    EXPECT_FALSE(m_pWolf->IsValid());
    EXPECT_EQ(CGameApp::GetCurScene()->SearchByID(kWolfID), nullptr);

    // The first half put the wolf out of use, so the boat half needs a new character under the
    // same id.
    m_pWolf = CGameApp::GetCurScene()->AddCharacter(kWolf);
    ASSERT_TRUE(m_pWolf);
    m_pWolf->SetWorldID(kWolfID);
    m_pWolf->SetChaType(2);
    // Adding the wolf as a boat gives it a ship room under its world id. The removal must drop
    // that room too, or it would keep a boat that is out of use.
    ASSERT_TRUE(g_stBoatMgr.AddBoat(m_pWolf));
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_ACTOR_REMOVE).Long(0).Long(kWolfID)), 1);
    EXPECT_FALSE(m_pWolf->IsValid());
    EXPECT_EQ(g_stBoatMgr.FindShipRoom(kWolfID), nullptr);
}

TEST_F(CharacterMessagesTest, TheHideFlagOnlyHidesThePlayersOwnCharacters)
{
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_ACTOR_DESTROY).Byte(1).Long(kHeroID)), 1);
    EXPECT_TRUE(m_pHero->IsHide());
    EXPECT_TRUE(m_pHero->IsValid());

    // The wolf is not the player's own, so the packet is taken without effect: the wolf is neither
    // hidden nor removed, and the miss goes to the NetActorCreate channel.
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_ACTOR_DESTROY).Byte(1).Long(kWolfID)), 1);
    EXPECT_FALSE(m_pWolf->IsHide());
    EXPECT_TRUE(m_pWolf->IsValid());
    EXPECT_NE(ReadLogText("NetActorCreate").find(FormatMessageText(Text(265), kWolfID)), std::string::npos);
}

} // namespace

namespace {

// World ids that the sample's enter message gives the character and its boat; the tests find both
// by these after EnterMap.
constexpr uint32_t kAnnaID = 1001;
constexpr uint32_t kSloopID = 1002;

TEST_F(CharacterMessagesTest, EnteringTheWorldMakesItsSceneWithTheOwnCharacterAndBoatAndShowsTheMainOne)
{
    const gixgate::GateMap map = testsupport::SampleGateOptions().map;
    ASSERT_EQ(EnterMap(map), 1);
    // The cast tells a new world scene from the fixture's scene, which is not a CWorldScene.
    auto* world = dynamic_cast<CWorldScene*>(CGameApp::GetCurScene());
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->GetTerrainName(), "harbor");
    CCharacter* anna = CGameScene::GetMainCha();
    ASSERT_NE(anna, nullptr);
    EXPECT_EQ(anna->GetWorldID(), kAnnaID);
    EXPECT_STREQ(anna->GetName(), "Anna");
    EXPECT_FALSE(anna->IsHide());
    EXPECT_EQ(anna->GetCurX(), map.x);
    EXPECT_EQ(anna->GetServerPosY(), map.y);
    EXPECT_EQ(anna->GetChaAttr().Get(SChaAttr::kMaxHP), 200) << "the initial attributes apply at once";
    EXPECT_EQ(g_stBoatMgr.GetHuman(), anna);
    ASSERT_NE(g_stBoatMgr.FindShipRoom(kSloopID), nullptr);
    CCharacter* sloop = g_stBoatMgr.FindShipRoom(kSloopID)->GetBoat();
    EXPECT_TRUE(sloop->IsBoat());
    EXPECT_TRUE(sloop->IsHide()) << "own boats wait hidden";
    EXPECT_EQ(sloop->GetMainType(), CCharacter::kMainBoat);
    // The sloop's values are its shipyard record's: hull 500/600, supply
    // 9/10, and the attack interval whose speed the ship form shows as 400.
    const SChaAttr& sloopValues = sloop->GetChaAttr();
    // Attributes 1 and 31 are the hull and its maximum, 2 and 32 the supply and its maximum, and
    // 42 is the interval. Compared as one list, a failure shows all the values together.
    EXPECT_EQ(std::vector<int32_t>({sloopValues.Get(1), sloopValues.Get(31), sloopValues.Get(2), sloopValues.Get(32),
                                    sloopValues.Get(42)}),
              std::vector<int32_t>({500, 600, 9, 10, 250}));
    EXPECT_EQ(g_stMiniMapMgr.GetMapName(), "Harbour");
    EXPECT_NE(GetEnterMapTime(), 0u);
    EXPECT_NE(g_stEquipMgr.FindLearnedSkill(1), nullptr) << "the skill bag of the own human";
    EXPECT_EQ(g_stEquipMgr.GetLook().sTypeID, kDeckhand);
    EXPECT_TRUE(LogHas("entermap", "harbor\n"));
    // With a boat in the message, the boat's id is logged as the old one. The channel's name is
    // the character's name and world id joined by a plus sign.
    EXPECT_TRUE(LogHas("Anna+1001", "New Character ID: 1001\tOld Character ID: 1002\n"));

    // These characters are added before the change of map so that the check after it can show they
    // were dropped.
    for (const GateActor& other : map.others)
        ASSERT_EQ(Dispatch(gixgate::ActorCreateMessage(other)), 1) << other.name;
    CCharacter* keeper = world->SearchByID(map.others[1].worldId);
    ASSERT_NE(keeper, nullptr);
    EXPECT_TRUE(keeper->IsNPC());
    EXPECT_TRUE(world->SearchByID(map.others[2].worldId)->IsMonster());
    EXPECT_EQ(world->SearchByID(map.others[2].worldId)->GetChaAttr().Get(SChaAttr::kHP), 120);

    gixgate::GateMap reef = map;
    reef.name = "reef";
    // Entering without a boat also shows that the ship room left from the first map is cleared.
    reef.withBoat = false;
    ASSERT_EQ(EnterMap(reef), 1);
    EXPECT_EQ(CGameApp::GetCurScene(), world) << "the world scene only switches its map";
    EXPECT_EQ(world->GetMapID(), 2);
    EXPECT_EQ(world->SearchByID(map.others[1].worldId), nullptr) << "the old map's characters are gone";
    ASSERT_NE(CGameScene::GetMainCha(), nullptr);
    // The main character is looked up again, since the one from the first map may be gone after
    // the switch.
    EXPECT_EQ(CGameScene::GetMainCha()->GetWorldID(), kAnnaID);
    EXPECT_EQ(g_stBoatMgr.FindShipRoom(kSloopID), nullptr);
    EXPECT_TRUE(LogHas("Anna+1001", "New Character ID: 1001\tOld Character ID: 1001\n"))
        << "without boats the own character is the old one";
}

TEST_F(CharacterMessagesTest, AMapThatCannotBeEnteredGoesBackWithTheServersCodeButNotWhenItIsBusy)
{
    platform::MSG msg;
    // The message queue is shared by the whole process, so an error posted earlier could be taken
    // for the one this test expects.
    while (platform::PeekMessage(&msg, nullptr, APP_MSG_SERVER_ERROR, APP_MSG_SERVER_ERROR, platform::PM_REMOVE)) {
    }
    // Code 8 is the busy answer: the packet is refused, but no message is posted. Code 3 is posted
    // with the code in wParam.
    ASSERT_EQ(Dispatch(gixgate::EnterMapRefusal(8)), 0);
    EXPECT_FALSE(platform::PeekMessage(&msg, nullptr, APP_MSG_SERVER_ERROR, APP_MSG_SERVER_ERROR, platform::PM_REMOVE));
    ASSERT_EQ(Dispatch(gixgate::EnterMapRefusal(3)), 0);
    ASSERT_TRUE(platform::PeekMessage(&msg, nullptr, APP_MSG_SERVER_ERROR, APP_MSG_SERVER_ERROR, platform::PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(dynamic_cast<CWorldScene*>(CGameApp::GetCurScene()), nullptr);
}

TEST_F(CharacterMessagesTest, AnUnknownMapIsLoggedAndTheOwnCharacterStillComesIntoTheCurrentScene)
{
    // Only the name is changed, so the rest of the message is good and the character can still be
    // made from it.
    gixgate::GateMap nowhere = testsupport::SampleGateOptions().map;
    nowhere.name = "nowhere";
    CGameScene* scene = CGameApp::GetCurScene();
    ASSERT_EQ(EnterMap(nowhere), 1);
    EXPECT_EQ(CGameApp::GetCurScene(), scene);
    EXPECT_TRUE(LogHas("switchmap", "NetSwitchMap - GetMapInfo(nowhere) return NULL\n"));
    CCharacter* anna = scene->SearchByID(kAnnaID);
    ASSERT_NE(anna, nullptr);
    EXPECT_EQ(CGameScene::GetMainCha(), anna);
    EXPECT_FALSE(anna->IsHide());
}

TEST_F(CharacterMessagesTest, ACharacterComingIntoSightReplacesTheOneWithItsWorldID)
{
    CGameScene* scene = CGameApp::GetCurScene();
    // The texts are copied because the wolf's node goes out of use during the dispatch, while the
    // log line must name the old character.
    const std::string oldName = m_pWolf->GetName();
    const std::string oldLog = m_pWolf->GetLogName();
    ASSERT_EQ(Dispatch(gixgate::ActorCreateMessage(Actor("Grey", kWolf, CCharacter::kCtrlMonster, kWolfID))), 1);
    EXPECT_TRUE(LogHas("NetActorCreate", FormatMessageText(Text(264), oldName, kWolfID, oldLog)));
    CCharacter* grey = scene->SearchByID(kWolfID);
    ASSERT_NE(grey, nullptr);
    EXPECT_STREQ(grey->GetName(), "Grey");
    EXPECT_STREQ(grey->GetLogName(), "Grey+77");
    int withId = 0;
    // Nodes out of use can still be in the list, so only valid ones are counted. Two would mean
    // that the old wolf was left in place.
    for (int i = 0; i < scene->GetChaCnt(); ++i)
        withId += scene->GetCha(i)->IsValid() && scene->GetCha(i)->GetWorldID() == kWolfID ? 1 : 0;
    EXPECT_EQ(withId, 1) << "the old node went out of use first";

    GateActor unknown = Actor("Nobody", 999, CCharacter::kCtrlMonster, 78);
    EXPECT_EQ(Dispatch(gixgate::ActorCreateMessage(unknown)), 0) << "no character record";
    EXPECT_EQ(scene->SearchByID(78), nullptr);
}

TEST_F(CharacterMessagesTest, TheAppearanceStateAndPoseKindOfACharacterComingIntoSight)
{
    CGameScene* scene = CGameApp::GetCurScene();
    // States 5, 6 and 7 bring a character in dead; 1 and 3 do not. The pose kind has no say in it:
    // kind 1 appears with a dead character in state 5 and a living one in state 3.
    const struct {
        uint16_t state;
        int16_t poseKind;
        bool dead;
    } kCases[] = {{1, 0, false}, {5, 1, true}, {6, 2, true}, {7, 0, true}, {3, 1, false}};
    // Raised before each use, giving the ids 301 to 305, so no case replaces the character of an
    // earlier one.
    uint32_t worldId = 300;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.state);
        GateActor wolf = Actor("Wolf", kWolf, CCharacter::kCtrlMonster, ++worldId);
        wolf.state = c.state;
        GateMessage message(CMD_SC_ACTOR_CREATE);
        message.Byte(0);
        gixgate::WriteActor(message, wolf);
        // The 3 is the type GetNpcType returns, and the last field is the pose kind. The kind
        // decides how many bytes follow: none for 0, 21 for 1 (a byte and five longs), 4 for 2
        // (two shorts).
        message.Byte(3).Byte(2).Short(static_cast<uint16_t>(c.poseKind));
        if (c.poseKind == 1)
            message.Byte(1).Long(1).Long(2).Long(3).Long(4).Long(5);
        if (c.poseKind == 2)
            message.Short(90).Short(1);
        // An initial attribute list, applied at once. If the parser took the wrong length for the
        // pose before it, these fields would be read out of step and the HP would not be 55.
        message.Byte(0).Short(1).Byte(SChaAttr::kHP).Long(55);
        message.Byte(0);
        ASSERT_EQ(Dispatch(message), 1);
        CCharacter* cha = scene->SearchByID(worldId);
        ASSERT_NE(cha, nullptr);
        EXPECT_EQ(cha->GetActor()->GetIsDie(), c.dead);
        EXPECT_EQ(cha->GetChaAttr().Get(SChaAttr::kHP), 55) << "the blocks after the pose are read in place";
        EXPECT_EQ(cha->GetNpcType(), 3);
        EXPECT_EQ(cha->GetCursorKind(), 10) << "a monster picks before everyone else";
    }
}

TEST_F(CharacterMessagesTest, TheOwnBoatIsMadeAgainHiddenAndAnOwnCharacterIsShownAgainInPlace)
{
    GateActor sloop{1500, 301, "Sloop", 1, 1000, 1000, 0, 1, {}, {301, 1, 2, 0, 3, 0, 0}};
    ASSERT_EQ(Dispatch(gixgate::ActorRefreshMessage(sloop, testsupport::SampleWares().sloop, testsupport::SampleWares().kit.hold)), 1);
    ASSERT_NE(g_stBoatMgr.FindShipRoom(1500), nullptr);
    CCharacter* boat = g_stBoatMgr.FindShipRoom(1500)->GetBoat();
    EXPECT_TRUE(boat->IsBoat());
    EXPECT_TRUE(boat->IsHide());
    EXPECT_EQ(boat->GetLook().sTypeID, 301);

    // Hidden first, so that the packet has something to undo. The trailing 1 in the message marks
    // a refresh of an own character, which keeps the node and with it m_pHero.
    m_pHero->SetHide(true);
    GateActor hero = Actor("Hero", kDeckhand, CCharacter::kCtrlPlayer, kHeroID);
    ASSERT_EQ(Dispatch(gixgate::ActorCreateMessage(hero, 1)), 1);
    EXPECT_FALSE(m_pHero->IsHide());
    EXPECT_TRUE(m_pHero->IsValid()) << "refreshed, not made anew";
    EXPECT_STREQ(m_pHero->GetName(), "Hero");

    // A refresh needs an own character with that id. There is none with 4444, so the packet is
    // refused and logged rather than making a new one.
    ASSERT_EQ(Dispatch(gixgate::ActorCreateMessage(Actor("Ghost", kDeckhand, 1, 4444), 1)), 0);
    EXPECT_TRUE(LogHas("NetActorCreate", FormatMessageText(Text(263), 4444u)));
}

// A character of a type the table lacks is not made, the protocol channel
// says so, and the character of its world id stays in sight.
TEST_F(CharacterMessagesTest, ACharacterWithoutARecordLeavesTheOneOfItsWorldId)
{
    const uint32_t wolfId = m_pWolf->GetWorldID();
    // The record has to be looked up before the old character is removed; in the other order, a
    // refused packet would still cost the wolf its place.
    EXPECT_EQ(Dispatch(gixgate::ActorCreateMessage(Actor("Ghost", 4999, 1, wolfId), 0)), 0);
    EXPECT_TRUE(ProtocolLogHas("character " + std::to_string(wolfId) + " of type 4999: no such character record"));
    EXPECT_TRUE(m_pWolf->IsValid()) << "the refused character replaces nothing";
}

} // namespace

namespace {

int DispatchBytes(NetIF& net, std::string_view bytes)
{
    // Unlike Dispatch, this takes bytes that already start at the command id, as the saved inputs
    // do, so no frame head is skipped.
    return DispatchFuzzInput(net, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The fuzz target's saved inputs run to the ends of their handlers here:
// the characters they name are in sight.
TEST_F(CharacterMessagesTest, EverySavedDispatcherInputRunsSafelyInAWorldWithCharactersInSight)
{
    // The fixture's interface is private to it, so the test makes its own.
    NetIF net;
    const std::filesystem::path corpus = std::filesystem::path(GIX_SOURCE_DIR) / "fuzz/corpus/dispatcher";
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        // Each input starts from a new world, so a character removed by one input is in sight
        // again for the next.
        MakeWorld();
        const std::string bytes = testsupport::ReadFile(entry.path());
        // The inputs have no expected outcome of their own. A packet without a parser must be
        // dropped with a line, and one with a parser must be taken or refused with a reason.
        damaged::ExpectHandled(bytes, [&](std::string_view copy) { return DispatchBytes(net, copy); });
    }
}

// A character record cut at every length or with a flipped bit reads as
// zeros and empty texts: the character it describes is made, or refused with
// a line that says why, never a crash.
TEST_F(CharacterMessagesTest, ActorMessagesCutOrWithAFlippedBitAreSafe)
{
    NetIF net;
    const std::filesystem::path corpus = std::filesystem::path(GIX_SOURCE_DIR) / "fuzz/corpus/dispatcher";
    // Two packets that bring a character into sight and one that refreshes an own character, each
    // cut at every length and with flipped bits.
    for (const char* seed : {"actor_create_player", "actor_create_lean", "actor_refresh"}) {
        SCOPED_TRACE(seed);
        damaged::ExpectEveryDamagedCopyHandled(testsupport::ReadFile(corpus / seed), [&](std::string_view copy) {
            const int result = DispatchBytes(net, copy);
            // A damaged copy can take away the main character, which the next copies need.
            // Otherwise the world is kept, so characters made from earlier copies are still there
            // for later ones.
            if (!CGameScene::GetMainCha() || !CGameScene::GetMainCha()->IsValid())
                MakeWorld();
            return result;
        }, damaged::TakenOrRefusedWithAReason);
    }
}

} // namespace
