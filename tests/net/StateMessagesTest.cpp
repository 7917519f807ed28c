// The broadcasts of one visible state of a character or of a map cell, in
// the dispatcher's world.
#include "DamagedMessages.h"
#include "WorldMessagesFixture.h"

#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "net/CChaLogTable.h"
#include "net/NetCommands.h"
#include "scene/CGameScene.h"
#include "support/ScopedLogDir.h"
#include "tables/CItemRecordSet.h"
#include "tables/CMapSet.h"
#include "tables/CSkillStateRecord.h"
#include "ui/CHaircutMgr.h"
#include "ui/CHeadSay.h"
#include "ui/CPkDialog.h"
#include "world/CActionState.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"

#include <cstdio>
#include <cstring>
#include <string>

using gixgate::GateMessage;

namespace {

// State ids as the tile message carries them. The tests rely on the first having an area effect
// and the second having none, so that one message can show both cases.
constexpr uint8_t kBurningGround = 3;
constexpr uint8_t kStun = 1;

class StateMessagesTest : public WorldMessagesFixture {
protected:
    void SetUp() override
    {
        WorldMessagesFixture::SetUp();
        LoadSampleEffects();
    }
    CGameScene& Scene() const { return *CGameApp::GetCurScene(); }
    // The valid effects of the scene that follow no node, at their places.
    int PlacedEffectsAt(const D3DXVECTOR3& pos) const
    {
        // Effects that follow a node belong to a character and are left to CountEffects. The
        // comparison is exact and ignores the height, so callers must pass the very coordinates
        // the effect was given.
        int count = 0;
        for (int i = 0; i < Scene().GetEffectCnt(); ++i) {
            const CEffectObj* effect = Scene().GetEffect(i);
            if (effect->IsValid() && !effect->GetFollowNode() && effect->GetPos().x == pos.x &&
                effect->GetPos().y == pos.y)
                ++count;
        }
        return count;
    }
    // Writes the cell, the number of states as one byte and then the states. {3, 0} gives a count
    // of 2, then 3 with its six further bytes, then a bare 0.
    static GateMessage TileStates(uint16_t x, uint16_t y, std::initializer_list<uint8_t> states)
    {
        GateMessage message(CMD_SC_TILE_OBJECTS);
        message.Short(x).Short(y).Byte(static_cast<uint8_t>(states.size()));
        for (uint8_t state : states) {
            message.Byte(state);
            // Id 0 stands alone, without the bytes that follow other ids. A tail after it would
            // put the reader out of step for the next state.
            if (state)
                message.Byte(2).Long(0).Byte(0);
        }
        return message;
    }
    // Two players on each side: "a0", "a1" against "b0", "b1".
    static GateMessage TeamPK(int countA, int countB)
    {
        // The two counts come after all entries, so the entries themselves do not say which side
        // they belong to; only the counts split them.
        GateMessage message(CMD_SC_TEAM_PK_INVITE);
        for (int i = 0; i < countA + countB; ++i) {
            const char side = i < countA ? 'a' : 'b';
            // The number in the name starts again at 0 for the second side while the byte after it
            // runs on: in TeamPK(7, 2) the last entry is "b1" with 8.
            const int n = i < countA ? i : i - countA;
            message.String(std::string(1, side) + std::to_string(n)).Byte(static_cast<uint8_t>(i)).String("lv").Short(1).Short(2);
        }
        return message.Byte(static_cast<uint8_t>(countA)).Byte(static_cast<uint8_t>(countB));
    }
};

TEST_F(StateMessagesTest, ACellTakesItsAreaEffectsAndACellWithoutStatesLosesThem)
{
    // Two states on one cell, of which one may add an effect. Cell 4,5 must place it at 8.5,10.5,
    // which fits twice the cell number plus 0.5.
    ASSERT_EQ(Dispatch(TileStates(4, 5, {kBurningGround, kStun})), 1);
    EXPECT_EQ(Scene().GetListedEffectCnt(), 1) << "only the burning ground has an area effect";
    EXPECT_EQ(PlacedEffectsAt(D3DXVECTOR3(8.5f, 10.5f, 0.0f)), 1);
    ASSERT_EQ(Dispatch(TileStates(6, 5, {kBurningGround})), 1);
    // A second cell adds its own effect and leaves that of the first alone, which the clearing
    // below relies on to tell the two apart.
    EXPECT_EQ(Scene().GetListedEffectCnt(), 2);

    ASSERT_EQ(Dispatch(TileStates(4, 5, {0, 0})), 1);
    EXPECT_EQ(Scene().GetListedEffectCnt(), 1) << "states of id 0 alone clear the cell";
    // The other way to empty a cell is a message with nothing but its coordinates; it must remove
    // the last listed effect.
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_TILE_OBJECTS_CLEAR).Short(6).Short(5)), 1);
    EXPECT_EQ(Scene().GetListedEffectCnt(), 0);
    // The values are the cell 4,5 and its two states. Both messages to that cell held two, so
    // either of them can have written this line.
    EXPECT_TRUE(LogHas(g_ChaLogTable.GetMain(), FormatMessageText(Text(296), 4, 5, 2)));
}

TEST_F(StateMessagesTest, ALivingCharacterShowsItsExpressionAndTheSideFollows)
{
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_CHA_EMOTION).Long(kWolfID).Short(7)), 1);
    EXPECT_NE(m_pWolf->GetHeadSay()->GetFacePic(), nullptr);
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_CHA_SIDE_INFO).Long(kWolfID).Byte(2)), 1);
    EXPECT_EQ(m_pWolf->GetSideID(), 2);
    // For an id that matches no character the message still counts as handled, and the only trace
    // is a line in the protocol log.
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_CHA_EMOTION).Long(5).Short(7)), 1);
    EXPECT_TRUE(LogHas("protocol", "NetChaEmotion"));
}

TEST_F(StateMessagesTest, TheHairResultPlaysOnlyForOkAndFail)
{
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_OPEN_BARBER)), 1);

    // An effect of 0 marks a result that plays nothing; its text must then be shown in a message
    // box instead.
    const struct {
        const char* result;
        int effect;
    } kCases[] = {{"OK", 334}, {"fail", 335}, {"no money", 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.result);
        // Clears what the previous case played. Otherwise the effect 334 of "OK" could still be
        // counted when "fail" is checked.
        EndEffects(&Scene());
        ASSERT_EQ(Dispatch(GateMessage(CMD_SC_UPDATE_HAIR_RESULT).Long(kHeroID).Short(0).String(c.result)), 1);
        // The count over all ids comes first, so a second, unexpected effect would fail here even
        // if the right one plays too.
        EXPECT_EQ(CountEffects(m_pHero), c.effect ? 1 : 0);
        if (c.effect)
            EXPECT_EQ(CountEffects(m_pHero, c.effect), 1);
        else
            EXPECT_TRUE(MsgBoxShown(c.result));
    }
}

TEST_F(StateMessagesTest, AnInvitationKeepsFiveASideAndReadsTheRest)
{
    // Seven against two puts two surplus entries, a5 and a6, in the middle of the message, in
    // front of the whole second side.
    ASSERT_EQ(Dispatch(TeamPK(7, 2)), 1);
    const std::string log = testsupport::ReadLog(Text(305));
    // The logged sizes are those kept, so the seven of the first side appear as 5 while the second
    // side keeps its 2.
    EXPECT_NE(log.find(FormatMessageText(Text(306), 5, 2)), std::string::npos) << log;
    EXPECT_NE(log.find("\ta4\t"), std::string::npos) << log;
    EXPECT_EQ(log.find("\ta5\t"), std::string::npos) << "the sixth of a side is read and dropped";
    EXPECT_NE(log.find("\tb1\t8\t"), std::string::npos) << "the entries after the dropped ones are read past them";
}

TEST_F(StateMessagesTest, TheRepairModeTheEventNameAndTheAppendedLookFollowTheServer)
{
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_BEGIN_REPAIR)), 1);
    ASSERT_NE(m_pHero->GetActor()->GetCurState(), nullptr);
    EXPECT_STREQ(m_pHero->GetActor()->GetCurState()->GetClassName(), "CRepairState");

    // The look is four pairs of an item id and a byte. Only the first pair is filled; the other
    // three are empty places and must still be sent.
    const auto appendLook = [](uint32_t worldId, int16_t first) {
        return GateMessage(CMD_SC_APPEND_LOOK).Long(worldId).Short(first).Byte(1).Short(0).Byte(0).Short(0).Byte(0).Short(0).Byte(0);
    };
    ASSERT_EQ(Dispatch(appendLook(kWolfID, 3001)), 1);
    // The item is remembered in its place even when the body cannot show it, which is why this
    // value and the worn part are checked separately.
    EXPECT_EQ(m_pWolf->GetAppendPart(0), 3001);
    EXPECT_EQ(m_pWolf->GetPartID(5), 0) << "the gem has no model for the wolf's body";
    // A model for every body: the hero wears it on the part after its body.
    for (char* model : GetItemRecordInfo(3001)->szModel)
        std::snprintf(model, CItemRecord::kModelSize, "%s", "sword01");
    // The record was changed after the wolf's message, so only looks handled from here on find a
    // model. The same item that left the wolf's part at 0 now appears on the hero.
    ASSERT_EQ(Dispatch(appendLook(kHeroID, 3001)), 1);
    EXPECT_EQ(m_pHero->GetPartID(5), 3001);
    ASSERT_EQ(Dispatch(appendLook(kHeroID, 0)), 1);
    EXPECT_EQ(m_pHero->GetPartID(5), 0) << "taken off";
    ASSERT_EQ(Dispatch(appendLook(kHeroID, 3001)), 1);
    EXPECT_EQ(m_pHero->GetPartID(5), 3001) << "and worn again";
    EXPECT_EQ(Dispatch(GateMessage(CMD_SC_EVENT_ENTITY).Long(4242).Byte(0).Short(1).String("chest")), 1);
}

TEST_F(StateMessagesTest, APlacedItemEffectStaysWhereTheCharacterStoodOthersPlayOnIt)
{
    // Both items have -1 as their second value, so the difference below comes from the effects
    // themselves: 361 stays at its place and 360 follows the character.
    GetItemRecordInfo(3001)->sMsgEffect[0] = 361;
    GetItemRecordInfo(3001)->sMsgEffect[1] = -1;
    GetItemRecordInfo(3002)->sMsgEffect[0] = 360;
    GetItemRecordInfo(3002)->sMsgEffect[1] = -1;
    // The wolf is moved before the message, so the placed effect has to be found at its present
    // position and not where the fixture put it.
    m_pWolf->SetPos(3000, 4000);

    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_ITEM_EFFECT).Long(kWolfID).Short(3001)), 1);
    EXPECT_EQ(PlacedEffectsAt(m_pWolf->GetPos()), 1);
    // The placed effect must not be counted on the wolf as well; together with the check above
    // this shows that it was played once.
    EXPECT_EQ(CountEffects(m_pWolf), 0);

    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_ITEM_EFFECT).Long(kWolfID).Short(3002)), 1);
    EXPECT_EQ(CountEffects(m_pWolf, 360), 1);
}

TEST_F(StateMessagesTest, StateMessagesCutOrWithAFlippedBitAreSafe)
{
    // Cutting an invitation turns two other bytes into its counts, so the rest cannot be expected
    // to read as zeros and a looser rule applies. The other messages are read from front to back
    // and keep the strict one.
    const auto rule = [](const damaged::Copy& copy) {
        // The team PK invitation's counts are its last two bytes.
        copy.id == CMD_SC_TEAM_PK_INVITE ? damaged::Taken(copy) : damaged::ReadAsZerosWhenCut(copy);
    };
    // The samples are small but cover both forms of a tile state, with and without its tail, and
    // an invitation with uneven sides.
    for (const GateMessage& message : {TileStates(4, 5, {kBurningGround, 0}), TeamPK(2, 1),
                                       GateMessage(CMD_SC_UPDATE_HAIR_RESULT).Long(kHeroID).Short(0).String("ok")}) {
        damaged::ExpectEveryDamagedCopyHandled(
            Bytes(message), [&](std::string_view copy) { return DispatchBytes(std::string(copy)); }, rule);
    }
}

} // namespace
