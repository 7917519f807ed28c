/*
 * Checks how a character turns a look message into body parts, held items, head marks, titles,
 * side rings and ship models, and how it starts and ends its effects. Many tests fill a
 * stNetChangeChaPart with Look, pass it to UpdateLook and read the outcome back from the
 * character, its linked items or a log. The fixture loads the effect and shade tables before it
 * makes the scene and adds the hero, and takes them down in the opposite order. Items, marks and
 * rings that the character gives up are checked through pointers taken beforehand: leaving use
 * shows as IsValid turning false.
 */
#include "support/SceneSamples.h"
#include "support/WorldSamples.h"

#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "scene/CGameScene.h"
#include "tables/CShadeSet.h"
#include "tables/CSkillRecord.h"
#include "tables/xShipSet.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CSceneItem.h"
#include "world/CShadeEff.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kDeckhand = 1;
// The same number as kDeckhand but from another table: this one is an item id for a link slot, the
// other a character type for sTypeID.
constexpr int kSword = 1;
constexpr int kHair = 2000;
constexpr int kShirt = 2554;

class CharacterLooksTest : public WorldSampleTest {
protected:
    void SetUp() override
    {
        WorldSampleTest::SetUp();
        LoadSampleEffects();
        // The shade table has to exist before the scene adds the hero, and it also holds record 2,
        // which the side rings use.
        m_pShades = std::make_unique<CShadeSet>(0, 100);
        ASSERT_TRUE(m_pShades->LoadRawDataInfo("scripts/table/shadeinfo", false));
        scenetest::WriteTestMap("looks");
        m_scene = scenetest::MakeScene(scenetest::MakeDesc("looks", 8, 0, 8, 8));
        m_pHero = m_scene->AddCharacter(kDeckhand);
        ASSERT_NE(m_pHero, nullptr);
    }
    void TearDown() override
    {
        // The scene goes first, while the shade table its decals were made from still exists; the
        // base class clears up last.
        m_scene.reset();
        m_pShades.reset();
        WorldSampleTest::TearDown();
    }

    stNetChangeChaPart Look(int head, int rightHand)
    {
        // Value initialisation leaves every slot that is not set below at 0, which is what the
        // tests call an empty slot.
        stNetChangeChaPart look{};
        look.sTypeID = kDeckhand;
        look.sHairID = kHair;
        look.SLink[0].sID = static_cast<int16_t>(head);
        // Slot 9 carries the right hand item; the tests read it back through
        // CCharacter::kRightHand.
        look.SLink[9].sID = static_cast<int16_t>(rightHand);
        return look;
    }
    static bool LoadedPart(const std::string& file)
    {
        for (const std::string& loaded : TakeModelLoads())
            if (loaded.find(file) != std::string::npos)
                return true;
        return false;
    }

    std::unique_ptr<CShadeSet> m_pShades;
    std::unique_ptr<CGameScene> m_scene;
    // Not owned here. The hero belongs to m_scene and must not be used after TearDown has reset
    // that scene.
    CCharacter* m_pHero = nullptr;
};

TEST_F(CharacterLooksTest, AnEmptyOrFailingHeadSlotFallsBackToTheHair)
{
    constexpr int kApple = 2;
    m_pHero->UpdateLook(Look(0, 0));
    EXPECT_EQ(m_pHero->GetPartID(0), kHair) << "an empty slot 0 loads the hair";
    m_pHero->UpdateLook(Look(kApple, 0));
    EXPECT_EQ(m_pHero->GetPartID(0), kHair) << "a head that does not load falls back to the hair";
    // The part id alone cannot tell a skipped apple from a failed one, since both end as the hair;
    // the logged id 2 shows that the load was attempted.
    EXPECT_NE(ReadLogText("xXx").find("Invalid ID: 2,"), std::string::npos) << "the apple was tried first";
    EXPECT_TRUE(m_pHero->ChangePart(kShirt, 7)) << "slot 7 shows nothing and reports success";
}

// The selection, creation and world scenes all send looks whose body slots
// are empty: each must show the record's own part, without an error box.
TEST_F(CharacterLooksTest, EmptyBodySlotsShowTheRecordsDefaultParts)
{
    const CChaRecord* record = m_pHero->GetDefaultChaInfo();
    ASSERT_NE(record, nullptr);
    m_pHero->UpdateLook(Look(0, 0));
    for (int slot = 1; slot < 5; ++slot) {
        SCOPED_TRACE(slot);
        // Without this check a record part of 0 would match an empty slot, and the comparison
        // below would pass without showing a default part.
        ASSERT_NE(record->sPart[slot], 0);
        EXPECT_EQ(m_pHero->GetPartID(slot), record->sPart[slot]);
        EXPECT_TRUE(m_pHero->ChangePart(0, slot));
    }
    EXPECT_EQ(ReadLogText(m_pHero->GetLogName()).find("ChangePart Error"), std::string::npos);
}

// The four appended looks stand on the model parts after the five body
// slots; the last of them needs the model's ninth part.
TEST_F(CharacterLooksTest, EveryAppendedLookLoadsOnItsOwnPart)
{
    for (int index = 0; index < CCharacter::kAppendParts; ++index) {
        SCOPED_TRACE(index);
        m_pHero->SetAppendPart(index, kShirt);
        EXPECT_EQ(m_pHero->GetAppendPart(index), kShirt);
        // Appended look i stands on part 5 + i: index 0 on part 5, index 3 on part 8, which is the
        // ninth part counting from 0.
        EXPECT_EQ(m_pHero->GetPartID(5 + index), kShirt);
        EXPECT_NE(m_pHero->GetPrimitive(5 + index), nullptr);
    }
    EXPECT_EQ(ReadLogText(m_pHero->GetLogName()).find("appended part"), std::string::npos);
    m_pHero->SetAppendPart(3, 0);
    EXPECT_EQ(m_pHero->GetPrimitive(8), nullptr) << "an empty look takes its part away";
}

TEST_F(CharacterLooksTest, TheSwordIsInHandOnAFightTileAndOnTheBackElsewhere)
{
    // Positions are in centimetres and a tile is 100 wide, so (550, 550) is tile (5, 5), a fight
    // tile. The position is set before the look, so the sword goes straight to the hand.
    m_pHero->SetPos(550, 550);
    m_pHero->UpdateLook(Look(0, kSword));
    CSceneItem* sword = m_pHero->GetSlotItem(CCharacter::kRightHand);
    ASSERT_NE(sword, nullptr);
    EXPECT_TRUE(m_pHero->IsFightArea());
    EXPECT_EQ(m_pHero->GetDummyItem(CCharacter::kRightHand), sword);
    EXPECT_EQ(m_pHero->GetHandItem(), sword);

    m_pHero->SetPos(350, 150);
    // The move is followed by a refresh, and the sword is expected to change places only after it.
    // Tile (3, 1) comes from 350 / 100 and 150 / 100.
    m_pHero->RefreshFightPose(true);
    EXPECT_FALSE(m_pHero->IsFightArea()) << "tile (3, 1) has attribute 0x2";
    EXPECT_EQ(m_pHero->GetDummyItem(CCharacter::kRightHand), nullptr);
    // Dummy 21 is the place on the back. The item is the same object as before, linked to another
    // dummy and not created again.
    EXPECT_EQ(m_pHero->GetDummyItem(21), sword);
    EXPECT_TRUE(sword->IsFadingIn());

    // The hero has not moved, so this call brings the sword back to the hand although the tile is
    // still no fight tile.
    m_pHero->EnterFightPose();
    EXPECT_EQ(m_pHero->GetDummyItem(CCharacter::kRightHand), sword);
    EXPECT_EQ(m_pHero->GetDummyItem(21), nullptr);
}

TEST_F(CharacterLooksTest, TheSameHandItemStaysAndAnEmptyHandReleasesIt)
{
    m_pHero->UpdateLook(Look(0, kSword));
    CSceneItem* sword = m_pHero->GetSlotItem(CCharacter::kRightHand);
    ASSERT_NE(sword, nullptr);
    // False here means that nothing was changed: the item id is already in the slot, and the same
    // object stays linked.
    EXPECT_FALSE(m_pHero->ChangePart(kSword, CCharacter::kRightHand));
    EXPECT_EQ(m_pHero->GetSlotItem(CCharacter::kRightHand), sword);
    // Changing the hand to 9999 releases the sword: the slot and the hand item become null and the
    // item leaves use.
    m_pHero->ChangePart(9999, CCharacter::kRightHand);
    EXPECT_EQ(m_pHero->GetSlotItem(CCharacter::kRightHand), nullptr);
    EXPECT_FALSE(sword->IsValid());
    EXPECT_EQ(m_pHero->GetHandItem(), nullptr);
}

TEST_F(CharacterLooksTest, ReleasingTheLinkItemsTakesThemOutOfUse)
{
    m_pHero->UpdateLook(Look(0, kSword));
    CSceneItem* sword = m_pHero->GetSlotItem(CCharacter::kRightHand);
    ASSERT_NE(sword, nullptr);
    // Taking the character out of use has to release the linked items as well, or the sword would
    // stay in the scene without an owner.
    m_pHero->SetValid(false);
    EXPECT_FALSE(sword->IsValid());
    EXPECT_EQ(m_pHero->GetSlotItem(CCharacter::kRightHand), nullptr);
}

TEST_F(CharacterLooksTest, HeadMarksFollowTheGMLevelThenTheMissionFlags)
{
    // The GM level is looked at first: 25 and 31 choose their own marks although flag 2 is set. At
    // level 0 the flags decide: 3, which is 1 and 2 together, gives yellow and not the green of 1
    // alone; 4 gives gray and 0 no mark.
    const struct {
        int gm;
        int flags;
        const char* file;
    } cases[] = {{25, 2, "hd.lgo"}, {31, 2, "gm.lgo"}, {0, 3, "sighyellow.lgo"},
                 {0, 1, "sighgreen.lgo"}, {0, 4, "sighgray.lgo"}, {0, 0, nullptr}};
    m_pHero->SetPos(700, 700);
    for (const auto& c : cases) {
        CSceneItem* old = m_pHero->GetHeadMark();
        m_pHero->SetGMLevel(c.gm);
        m_pHero->RefreshHeadMark(c.flags);
        if (old) {
            // The new mark may be given the very node that the old one had, so a valid old pointer
            // is accepted when it is also the current mark.
            EXPECT_FALSE(old->IsValid() && old != m_pHero->GetHeadMark()) << "the old mark leaves use";
        }
        CSceneItem* mark = m_pHero->GetHeadMark();
        if (!c.file) {
            EXPECT_EQ(mark, nullptr);
            continue;
        }
        ASSERT_NE(mark, nullptr) << c.file;
        EXPECT_EQ(mark->GetPrimitive()->GetFile(), c.file);
        EXPECT_TRUE(mark->IsHeadItem());
        EXPECT_EQ(mark->GetCurX(), 700);
    }
    m_pHero->SetGMLevel(0);
    m_pHero->RefreshHeadMark(1);
    // The mark exists before the move, so this checks that SetPos carries it along, not just that
    // a new mark starts at the right place.
    m_pHero->SetPos(900, 800);
    EXPECT_EQ(m_pHero->GetHeadMark()->GetCurX(), 900) << "the mark follows the character";
}

TEST_F(CharacterLooksTest, TitlesKeepWholeCharactersAndOtherItemsClearTheText)
{
    // Titles of two-byte characters, the last one longer than a title holds.
    for (const char* line : {"[7]\t\"银牌水手\"", "[14]\t\"海上勇者\"", "[13]\t\"紫晶传奇大航海家\""})
        ASSERT_EQ(g_StringSet.ParseLine(line), StringSet::LineKind::kEntry);
    // Each item leads to a string index and an ARGB colour, for example 822 to string 14 in opaque
    // red. The strings parsed above must be in the table before GetTitleInfo looks them up.
    const struct {
        int item;
        int text;
        uint32_t colour;
    } cases[] = {{822, 14, 0xFFFF0000}, {3936, 7, 0xFFC0C0C0}, {3942, 13, 0xFFF10EF0}};
    for (const auto& c : cases) {
        // The buffer starts as "x" so that a call that writes nothing is noticed: "x" is not the
        // beginning of any of the three titles.
        char text[CCharacter::kTitleSize] = "x";
        uint32_t colour = 0;
        CCharacter::GetTitleInfo(c.item, text, colour);
        EXPECT_EQ(colour, c.colour);
        const std::string full = Text(c.text);
        EXPECT_EQ(full.compare(0, std::strlen(text), text), 0);
        // Fifteen bytes of text fit beside the terminator, but with two-byte characters only 14
        // can be used. The title of eight characters needs 16 bytes and so must lose its last
        // character whole.
        EXPECT_LE(std::strlen(text), 15u);
        EXPECT_EQ(std::strlen(text) % 2, 0u) << "no half of a double-byte character";
    }
    char text[CCharacter::kTitleSize] = "x";
    // An arbitrary value that must survive: for an item without a title the text is cleared and
    // the colour is left as the caller set it.
    uint32_t colour = 0x12345678;
    CCharacter::GetTitleInfo(1, text, colour);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(colour, 0x12345678u);

    stNetChangeChaPart look = Look(0, 0);
    look.SLink[5].sID = 3937;
    m_pHero->UpdateLook(look);
    EXPECT_STREQ(m_pHero->GetTitle(), Text(8));
    // The look is the same as before and only the control type differs, so the title disappears
    // because the character is now a monster.
    m_pHero->SetCtrlType(CCharacter::kCtrlMonster);
    m_pHero->UpdateLook(look);
    EXPECT_STREQ(m_pHero->GetTitle(), "");
}

TEST_F(CharacterLooksTest, ASideRingIsGreenForSideOneRedForOthersAndNeverUnderNonPlayers)
{
    const struct {
        int side;
        int ctrl;
        uint32_t colour;
    } cases[] = {{1, CCharacter::kCtrlPlayer, 0xFF00FF00}, {2, CCharacter::kCtrlPlayer, 0xFFFF0000},
                 {2, CCharacter::kCtrlMonster, 0}, {0, CCharacter::kCtrlPlayer, 0}};
    m_pHero->SetPos(500, 500);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side * 10 + c.ctrl);
        CShadeEff* old = m_pHero->GetSideShade();
        m_pHero->SetCtrlType(c.ctrl);
        m_pHero->SetSideID(c.side);
        EXPECT_EQ(m_pHero->GetSideID(), c.side);
        if (old) {
            // As with the head marks, the old ring must be out of use unless its node was taken
            // again for the new one.
            EXPECT_FALSE(old->IsValid() && old != m_pHero->GetSideShade()) << "the old ring leaves use";
        }
        CShadeEff* ring = m_pHero->GetSideShade();
        if (c.colour == 0) {
            EXPECT_EQ(ring, nullptr);
            continue;
        }
        ASSERT_NE(ring, nullptr);
        EXPECT_TRUE(ring->IsValid());
        EXPECT_EQ(ring->GetColor(), c.colour);
        EXPECT_EQ(ring->GetShadeID(), 2);
        EXPECT_EQ(ring->GetFollowID(), m_pHero->GetID());
        EXPECT_TRUE(ring->IsUpSea());
        // The character's position is in centimetres and the ring's in metres: 500 becomes 5.0.
        EXPECT_FLOAT_EQ(ring->GetPos().x, 5.0f);
    }
    const std::string log = ReadLogText(m_pHero->GetLogName());
    // The two lines must follow each other directly, the attempt and then its success. Side 0 must
    // not even be attempted, so it leaves no line.
    EXPECT_NE(log.find("Add SideID:1\nAdd SideID:1 Successed\n"), std::string::npos);
    EXPECT_EQ(log.find("Add SideID:0"), std::string::npos);
}

TEST_F(CharacterLooksTest, OnlyTheFirstTwoItemEffectsOfTheirKindsStartAndLeavingUseEndsAllThatShows)
{
    constexpr int kSprite = 3200;
    GetItemRecordInfo(kSprite)->sWearerEffect[0] = 3;
    GetItemRecordInfo(kSprite)->sWearerEffect[1] = 0;
    // Three indexes with three outcomes for the same item: 2 stores the id without an effect, 0
    // refuses the item because of its type, and 1 starts the effect.
    m_pHero->SetItemEffect(2, kSprite);
    EXPECT_EQ(m_pHero->GetItemEffectID(2), kSprite);
    EXPECT_EQ(m_pHero->GetItemEffect(2), nullptr) << "index 2 only keeps the id";
    m_pHero->SetItemEffect(0, kSprite);
    EXPECT_EQ(m_pHero->GetItemEffect(0), nullptr) << "index 0 wants type 44";
    m_pHero->SetItemEffect(1, kSprite);
    CEffectObj* sprite = m_pHero->GetItemEffect(1);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetTag(), 3);
    // The effect is tied to the character itself, so it moves with it.
    EXPECT_EQ(sprite->GetFollowNode(), m_pHero);
    m_pHero->SetItemEffect(1, kSprite);
    EXPECT_EQ(m_pHero->GetItemEffect(1), sprite) << "the same item keeps its effect";

    // Level 31 gives a mark even with no mission flags, so there is a head mark to end further
    // down.
    m_pHero->SetGMLevel(31);
    m_pHero->RefreshHeadMark(0);
    CSceneItem* mark = m_pHero->GetHeadMark();
    ASSERT_NE(mark, nullptr);
    CEffectObj* own = m_pHero->SelfEffect(1, -1, true, -1, 999);
    ASSERT_NE(own, nullptr);
    // SelfEffect starts the effect; the id is added by hand so that the character's own list holds
    // it and HideLinkedEffects can find it.
    m_pHero->AddEffectID(own->GetID());
    // One call has to end three separate things: the effects in the character's list, the item
    // effect with its stored id, and the head mark.
    m_pHero->HideLinkedEffects();
    EXPECT_FALSE(own->IsValid());
    EXPECT_EQ(m_pHero->GetEffectCnt(), 0);
    EXPECT_FALSE(sprite->IsValid());
    EXPECT_EQ(m_pHero->GetItemEffectID(1), 0);
    EXPECT_FALSE(mark->IsValid());
    EXPECT_EQ(m_pHero->GetHeadMark(), nullptr);
    m_pHero->SetGMLevel(0);
}

TEST_F(CharacterLooksTest, AnItemEffectNeedsAHandItemAndSitsOnItsDummy)
{
    // Must come before the look is sent, while the hero still holds nothing.
    EXPECT_FALSE(m_pHero->ItemEffect(3, 0, 90)) << "nothing in hand";
    m_pHero->SetPos(550, 550);
    m_pHero->UpdateLook(Look(0, kSword));
    CSceneItem* sword = m_pHero->GetHandItem();
    ASSERT_NE(sword, nullptr);
    // With the sword in hand, an effect id of 0 and a dummy of -1 are each refused on their own;
    // the call after them has both values in range.
    EXPECT_FALSE(m_pHero->ItemEffect(0, 0, 90));
    EXPECT_FALSE(m_pHero->ItemEffect(3, -1, 90));
    ASSERT_TRUE(m_pHero->ItemEffect(3, 0, 90));
    // The count is taken on the sword, not on the hero, because the effect hangs on the item.
    EXPECT_EQ(CountEffects(sword, 3), 1);
}

TEST_F(CharacterLooksTest, AFlightStartsAtTheCharacterAndAimsFiveMetresAheadForBagKindsOneAndTwo)
{
    m_pHero->SetPos(500, 500);
    const D3DXVECTOR3 target(15.0f, 5.0f, 0.0f);
    CSkillRecord skill;
    // The flight starts at x = 5 m. Kind 0 goes to the target at 15 m, kind 1 ends 5 m ahead at 10
    // m, and kind 2 ends at its reach of 300 cm, 5 + 3 = 8 m.
    const struct {
        int16_t kind;
        // Kind 2 hands the bag's reach (3 m) to the magic, which ends there.
        float endX;
    } cases[] = {{0, 15.0f}, {1, 10.0f}, {2, 8.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        uint8_t* bag = skill.GetSkillBagData();
        // The bag is raw bytes, so the fields are copied to their offsets: kind at 16, reach in
        // centimetres at 18, spread in degrees at 20, two bytes each. memcpy avoids casting the
        // byte pointer to another type.
        std::memcpy(bag + 16, &c.kind, sizeof(c.kind));
        const uint16_t reach = 300;
        const uint16_t spread = 30;
        std::memcpy(bag + 18, &reach, sizeof(reach));
        std::memcpy(bag + 20, &spread, sizeof(spread));
        CEffectObj* flight = m_pHero->FireEffect(1000, -1, -1, 1200, target, 77, &skill);
        ASSERT_NE(flight, nullptr);
        EXPECT_EQ(flight->GetOwnerID(), m_pHero->GetID());
        EXPECT_EQ(flight->GetTargetID(), 77);
        const Vexlor::CMagicCtrl* magic = flight->GetMagicCtrls()[0];
        EXPECT_FLOAT_EQ(magic->m_vStart.x, 5.0f);
        EXPECT_FLOAT_EQ(magic->m_vEnd.x, c.endX);
        if (c.kind == 2) {
            // The record gives the spread in degrees and the effect keeps it in radians: 30
            // degrees are about 0.5236.
            EXPECT_NEAR(flight->GetFanSpread(), 30.0f * 3.14159265f / 180.0f, 1e-5f);
        }
        // Takes this flight out of use so that it does not stay alive into the next case.
        flight->SetValid(false);
    }
    // Effect id 0 starts nothing and gives null.
    EXPECT_EQ(m_pHero->FireEffect(0, -1, -1, 1200, target, 77, nullptr), nullptr);
}

TEST_F(CharacterLooksTest, AShipLoadsTheModelsItsLookNamesAndAMissingPartLeavesNoRecord)
{
    // Both tables must be loaded before GetShipLook and LoadShip, which look up the ship and its
    // parts by id.
    xShipSet ships(0, 120);
    xShipPartSet parts(0, 120);
    ASSERT_TRUE(ships.LoadRawDataInfo("scripts/table/shipinfo", false));
    ASSERT_TRUE(parts.LoadRawDataInfo("scripts/table/shipiteminfo", false));
    stNetChangeChaPart look{};
    look.sTypeID = 301;
    CCharacter::ShipParts ids{301, 1, 2, 0, 3, 0, 0};
    // A ship sends its part ids in the bytes where other characters have their link slots, so the
    // struct is laid over the slots from the first one on.
    std::memcpy(&look.SLink[0], &ids, sizeof(ids));
    int32_t models[kShipLookSlots];
    ASSERT_EQ(CCharacter::GetShipLook(look, models), GetShipInfo(1));
    EXPECT_EQ(models[0], 1001);
    EXPECT_EQ(models[1], 2001);
    EXPECT_EQ(models[2], 3001);
    EXPECT_EQ(models[3], 0);
    EXPECT_EQ(models[4], 4001);
    EXPECT_EQ(models[5], 5001);

    CCharacter* ship = m_scene->AddCharacter(301);
    ASSERT_NE(ship, nullptr);
    EXPECT_TRUE(ship->LoadShip(look));
    EXPECT_FALSE(ship->GetShipTypeFlag());
    EXPECT_EQ(ship->GetPartID(1), 2001);
    ids.sHeader = 77;
    std::memcpy(&look.SLink[0], &ids, sizeof(ids));
    // The same ship loaded a moment ago. A failed load must also drop the record of the earlier
    // one, so the ship does not keep a record that no longer fits its look.
    EXPECT_FALSE(ship->LoadShip(look));
    EXPECT_EQ(ship->GetShipRecord(), nullptr);
    // The log line names the part id that was not found, here 77.
    EXPECT_NE(ReadLogText("boat_error").find(FormatMessageText(Text(22), 77)), std::string::npos);
}

} // namespace
