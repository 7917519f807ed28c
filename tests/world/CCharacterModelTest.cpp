/*
 * Loads models by type id, item id and pose from the sample tables and checks what CCharacterModel
 * makes of them: the files read and their order, the part or dummy that holds an item, the engine
 * pose and its speed. The tests edit table records in place, so an edit has to come before the
 * load or call that reads it. Results are also read from shared state: the list of loaded files,
 * which TakeModelLoads empties as it returns it, and named logs that hold the text of failures.
 */
#include "support/WorldSamples.h"

#include "support/ScopedWorkDir.h"
#include "world/CCharacter.h"
#include "world/CSceneItem.h"
#include "world/CharacterActionTable.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using CharacterModelTest = WorldSampleTest;

// A loaded item, ready to be linked to a model.
std::unique_ptr<CSceneItem> MakeItem(int itemId)
{
    auto item = std::make_unique<CSceneItem>();
    item->SetTypeID(itemId);
    EXPECT_EQ(item->Load("sword01.lgo", 0), 0);
    return item;
}

} // namespace

TEST_F(CharacterModelTest, LoadChaByTypeReadsTheFilesOfEachModelKind)
{
    // No sample character is an object of parts: the keeper becomes one.
    CChaRecord* keeper = m_pChaSet->GetRecord(201);
    // The record is changed before the 201 case loads it. Its parts 1000, 1001 and 1002 give the
    // same three files as ship type 301, so those two cases differ in the kind alone: 2 for the
    // ship, 3 for the object.
    keeper->chType = CChaRecord::kModelObject;
    keeper->sPart[0] = 1000;
    keeper->sPart[1] = 1001;
    keeper->sPart[2] = 1002;
    const struct {
        int typeId;
        int kind;
        std::vector<std::string> files;
    } kCases[] = {
        {1, 1, {"0000.lab", "hair01.lgo", "shirt01.lgo", "glove01.lgo", "boot01.lgo", "face01.lgo"}},
        {301, 2, {"hull01.lgo", "sail01.lgo", "cannon01.lgo"}},
        {201, 3, {"hull01.lgo", "sail01.lgo", "cannon01.lgo"}},
        {103, 1, {"0103.lab", "0103010000.lgo", "0103010001.lgo"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.typeId);
        CCharacterModel model;
        EXPECT_TRUE(model.LoadChaByType(c.typeId));
        // The order of the files counts. The call also empties the list, so the next case starts
        // from nothing.
        EXPECT_EQ(TakeModelLoads(), c.files);
        EXPECT_EQ(model.GetModelKind(), c.kind);
        EXPECT_EQ(model.GetPoseLoadedFor(), c.typeId);
        EXPECT_EQ(model.GetCurPose(), 1);
        ASSERT_NE(model.GetPoseCtrl(), nullptr);
        EXPECT_TRUE(model.GetPoseCtrl()->IsPlaying());
        EXPECT_EQ(model.GetPoseCtrl()->GetCurPose(), 1u);
    }
    CCharacterModel model;
    EXPECT_FALSE(model.LoadChaByType(999));
    EXPECT_NE(ReadLogText("error").find("character type 999 failed to load"), std::string::npos)
        << "the failure names the type";
}

TEST_F(CharacterModelTest, TypesSharingASkeletonAreLabelledWithTheirOwnNames)
{
    for (int typeId : {1, 2, 3, 4}) {
        SCOPED_TRACE(typeId);
        CCharacterModel model;
        ASSERT_TRUE(model.LoadChaByType(typeId));
        EXPECT_EQ(TakeModelLoads().front(), "0000.lab");
        EXPECT_EQ(model.GetName(), m_pChaSet->GetRecord(typeId)->szName);
    }
}

TEST_F(CharacterModelTest, LoadPartLoadsAFileOnceAndRefusesAModelColumnOfZero)
{
    CCharacterModel model;
    ASSERT_TRUE(model.LoadChaByType(1));
    // Throws away the files of LoadChaByType, so that the empty list further down speaks for the
    // two LoadPart calls.
    TakeModelLoads();
    EXPECT_TRUE(model.LoadPart(0, 2000)) << "the part already shows the hair";
    EXPECT_TRUE(model.LoadPart(0, 2000));
    EXPECT_TRUE(TakeModelLoads().empty());

    // Item 2 exists with a model column of 0, item 5999 does not exist. Neither refusal may
    // disturb what part 1 already wears, which the check on 2554 confirms.
    EXPECT_FALSE(model.LoadPart(1, 2)) << "the apple has no model for any body";
    EXPECT_NE(ReadLogText("xXx").find("LoadPart error with Invalid ID: 2, call brenik!"), std::string::npos);
    EXPECT_FALSE(model.LoadPart(1, 5999)) << "no such item";
    EXPECT_EQ(model.GetPartID(1), 2554);
}

TEST_F(CharacterModelTest, EquipItemPutsAnItemTypeOnItsBodyPart)
{
    CCharacterModel model;
    ASSERT_TRUE(model.LoadChaByType(1));
    // The item's sType decides the body part: 24 leads to part 4, 25 to none. Item 2554 has a
    // record, so its refusal comes from its type, unlike that of 5999.
    m_pItemSet->GetRecord(2817)->sType = 24;
    m_pItemSet->GetRecord(2554)->sType = 25;
    TakeModelLoads();
    EXPECT_TRUE(model.EquipItem(2817));
    EXPECT_EQ(model.GetPartID(4), 2817);
    EXPECT_EQ(TakeModelLoads(), std::vector<std::string>{"glove01.lgo"});
    EXPECT_FALSE(model.EquipItem(2554)) << "type 25 names no body part";
    EXPECT_FALSE(model.EquipItem(5999));
    EXPECT_NE(ReadLogText("xXx").find("invalid table id"), std::string::npos);

    CCharacterModel ship;
    ASSERT_TRUE(ship.LoadChaByType(301));
    EXPECT_FALSE(ship.EquipItem(2817)) << "only bodies wear items";
}

TEST_F(CharacterModelTest, LoadPoseReadsTheActionTableOnlyForAControllerWithoutPoses)
{
    CCharacterModel model;
    ASSERT_TRUE(model.LoadChaByType(1));
    // With the table empty, a LoadPose that still succeeds cannot have read it: this model got its
    // poses earlier. The fresh model below has to read the table, and without poses its whole
    // LoadChaByType returns false.
    GetChaActionTable().Clear();
    EXPECT_TRUE(model.LoadPose(1)) << "the controller holds its poses already";

    CCharacterModel fresh;
    EXPECT_FALSE(fresh.LoadChaByType(1));
    EXPECT_NE(ReadLogText("default").find("Invalid LoadPose call"), std::string::npos);
    EXPECT_EQ(fresh.GetPoseLoadedFor(), -1);
    EXPECT_FALSE(CCharacterModel().LoadPose(1)) << "nothing loaded: no controller";
}

TEST_F(CharacterModelTest, MapPoseChoosesTheVariantOfTheWeaponsInBothHands)
{
    CCharacterModel model;
    ASSERT_TRUE(model.LoadChaByType(1));
    auto left = MakeItem(1);
    auto right = MakeItem(3);
    CItemRecord* leftRecord = m_pItemSet->GetRecord(1);
    CItemRecord* rightRecord = m_pItemSet->GetRecord(3);
    // Pose 3's record plays engine poses 3..9 for variants 0..6.
    const struct {
        int16_t leftType;  // 0: empty hand
        int16_t rightType;
        int enginePose;
    } kCases[] = {{0, 0, 3},  {11, 1, 4}, {0, 1, 4}, {0, 19, 4}, {11, 0, 3}, {0, 2, 5},
                  {1, 1, 6},  {3, 0, 8},  {0, 4, 7}, {0, 7, 9},  {0, 99, 3}, {2, 2, 3}};
    // Subtracting 3 from the expected pose gives the variant. Type 1 in the right hand alone gives
    // 4, variant 1; type 1 in both hands gives 6, variant 3. Type 99, or type 2 in both hands,
    // falls back to variant 0, pose 3.
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.leftType << " / " << c.rightType);
        // Both hands are emptied first, since a case with type 0 links nothing and would otherwise
        // keep the weapon of the case before.
        model.DetachLink(6);
        model.DetachLink(9);
        leftRecord->sType = c.leftType;
        rightRecord->sType = c.rightType;
        if (c.leftType) {
            ASSERT_TRUE(model.LinkItem(6, left.get(), nullptr, -1));
        }
        if (c.rightType) {
            ASSERT_TRUE(model.LinkItem(9, right.get(), nullptr, -1));
        }
        // MapPose returns the engine's pose, while GetCurPose keeps the number that was asked for,
        // even for 55 below, where the mapping fails with -1.
        EXPECT_EQ(model.MapPose(3), c.enginePose);
        EXPECT_EQ(model.GetCurPose(), 3);
    }
    EXPECT_EQ(model.MapPose(55), -1) << "no pose record";
    EXPECT_EQ(model.GetCurPose(), 55);
    EXPECT_NE(ReadLogText("pose_id").find("55"), std::string::npos);
}

TEST_F(CharacterModelTest, LinksHoldOneItemPerDummyAndMarkTheItemAttached)
{
    CCharacterModel model;
    ASSERT_TRUE(model.LoadChaByType(1));
    auto first = MakeItem(1);
    auto second = MakeItem(3);
    ASSERT_TRUE(model.LinkItem(9, first.get(), nullptr, 0));
    EXPECT_EQ(first->GetAttachChaID(), 1);
    EXPECT_EQ(model.GetDummyItem(9), first.get());
    // Linking to an occupied dummy replaces its item instead of failing, so the count stays at 1.
    // Detaching from an empty dummy is allowed and gives null.
    ASSERT_TRUE(model.LinkItem(9, second.get(), nullptr, 0));
    EXPECT_EQ(model.GetDummyItem(9), second.get());
    EXPECT_EQ(model.GetLinkItemNum(), 1) << "the old item left the dummy";
    EXPECT_EQ(model.DetachItem(second.get()), second.get());
    EXPECT_EQ(model.GetDummyItem(9), nullptr);
    EXPECT_EQ(model.DetachLink(9), nullptr);

    EXPECT_FALSE(model.LinkItem(7, first.get(), nullptr, 0)) << "the skeleton has no dummy 7";
    EXPECT_NE(ReadLogText("error").find("Type: Short Sword, link_id: 7, item_id: 0"), std::string::npos);
    EXPECT_FALSE(model.LinkItem(24, first.get(), nullptr, 0));
    EXPECT_EQ(model.GetDummyItem(24), nullptr);
}

TEST_F(CharacterModelTest, DummyMatricesFollowTheModelKind)
{
    D3DXMATRIX matrix;
    CCharacterModel body;
    ASSERT_TRUE(body.LoadChaByType(1));
    EXPECT_EQ(body.GetDummyRunTimeMatrix(&matrix, 9, -1), 0);
    EXPECT_LT(body.GetDummyRunTimeMatrix(&matrix, 7, -1), 0);

    CChaRecord* keeper = m_pChaSet->GetRecord(201);
    keeper->chType = CChaRecord::kModelObject;
    keeper->sPart[0] = 1000;
    keeper->sPart[1] = 1000;
    CCharacterModel object;
    ASSERT_TRUE(object.LoadChaByType(201));
    EXPECT_EQ(object.GetDummyRunTimeMatrix(&matrix, 0, -1), 0) << "dummy 0 of part 1, the hull";
    EXPECT_EQ(object.GetDummyRunTimeMatrix(&matrix, 8, -1), -1);
    EXPECT_EQ(CCharacterModel().GetDummyRunTimeMatrix(&matrix, 0, -1), -1);

    // Indexed by dummy: 0 and 1 belong to part 1, 4 to 6 to part 2, the rest to part 0.
    const int kShipParts[] = {1, 1, 0, 0, 2, 2, 2, 0, 0, 0};
    for (int dummy = 0; dummy < 10; ++dummy)
        EXPECT_EQ(CCharacterModel::GetShipDummyPart(dummy), kShipParts[dummy]) << "dummy " << dummy;
}

TEST_F(CharacterModelTest, PlayPoseVelocityComesFromTheTimeOverTheFrames)
{
    testsupport::WriteFile("scripts/txt/CharacterAction.tx", "1\n\t1\t0\t30\n\t2\t0\t60\n\t4\t5\t5\n");
    // The table must be loaded before LoadChaByType, because a controller that already has poses
    // does not read it again. Pose 1 has the frames 0 to 30, pose 2 the frames 0 to 60, pose 4 the
    // empty range 5 to 5.
    ASSERT_TRUE(LoadChaActionTable());
    CCharacterModel model;
    ASSERT_TRUE(model.LoadChaByType(1));
    const struct {
        int pose;
        int time;
        int frameRate;
        float velocity;
    } kCases[] = {{1, 1000, 30, 1.0f}, {2, 1000, 30, 2.0f}, {1, 500, 30, 2.0f}, {1, -1, 32, 30.0f / 32.0f},
                  {1, 0, 15, 2.0f}};
    // With a positive time in ms the velocity is frames x 1000 / (time x rate): for pose 2, 60 x
    // 1000 / (1000 x 30) = 2. With a time of -1 or 0 it is 30 / rate, so 30 / 15 = 2 in the last
    // case.
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "pose " << c.pose << " time " << c.time << " rate " << c.frameRate);
        model.PlayPose(c.pose, Vexlor::PLAY_ONCE, c.time, c.frameRate, 0, 5);
        EXPECT_FLOAT_EQ(model.GetPoseVelocity(), c.velocity);
        EXPECT_EQ(model.GetPoseCtrl()->GetCurPose(), static_cast<uint32_t>(c.pose));
    }
    model.PlayPose(4, Vexlor::PLAY_ONCE, 1000, 30, 0, 5);
    EXPECT_EQ(model.GetPoseCtrl()->GetCurPose(), 1u) << "a pose without frames leaves the last one playing";
    model.SetPoseVelocity(0.25f);
    EXPECT_FLOAT_EQ(model.GetPoseVelocity(), 0.25f);
    EXPECT_FLOAT_EQ(CCharacterModel().GetPoseVelocity(), 1.0f);
    EXPECT_NE(ReadLogText("error").find("CCharacterModel::GetPoseVelocity Type Invalid"), std::string::npos);
}

TEST_F(CharacterModelTest, SetOpaqueOutsideZeroToOneShowsTheBoxAndStillApplies)
{
    CCharacterModel model;
    ASSERT_TRUE(model.LoadChaByType(1));
    model.SetOpaque(0.5f);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FLOAT_EQ(model.GetOpacity(), 0.5f);
    model.SetOpaque(1.5f);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"error: msgSetOpaque Error"});
    EXPECT_FLOAT_EQ(model.GetOpacity(), 1.0f) << "the engine takes what it can of 1.5";
}

TEST_F(CharacterModelTest, ShipPartsBringTheirLinkedAndExtraModels)
{
    // The hull's linked item fills part 3 with the sail. The cannon's extra columns fill the parts
    // from 4 on: szModel[1] is part 4 and szModel[3] part 6, while the untouched szModel[2] leaves
    // part 5 empty.
    m_pItemSet->GetRecord(1000)->sLinkedItem = 1001;
    CItemRecord* cannon = m_pItemSet->GetRecord(1002);
    std::strcpy(cannon->szModel[1], "1000");
    std::strcpy(cannon->szModel[3], "1001");
    CCharacterModel ship;
    ASSERT_TRUE(ship.LoadChaByType(301));
    EXPECT_EQ(TakeModelLoads(),
              (std::vector<std::string>{"hull01.lgo", "sail01.lgo", "sail01.lgo", "cannon01.lgo", "hull01.lgo",
                                        "sail01.lgo"}));
    const int kPartIds[] = {1000, 1001, 1002, 1001, 1000, 0, 1001, 0};
    for (int part = 0; part < CCharacterModel::kNamedParts; ++part)
        EXPECT_EQ(ship.GetPartID(part), kPartIds[part]) << "part " << part;
    EXPECT_NE(ship.GetPrimitive(6), nullptr);
    EXPECT_EQ(ship.GetPrimitive(5), nullptr);

    // Breaks the middle extra. Part 4 comes before it and stays, part 5 fails with a log line and
    // part 6 stays empty, yet the load as a whole succeeds.
    std::strcpy(cannon->szModel[2], "4321");
    CCharacterModel broken;
    EXPECT_TRUE(broken.LoadChaByType(301)) << "a ship stands without its extras";
    EXPECT_NE(ReadLogText("xXx").find("LoadPart no model file exists: 4321, call brenik"), std::string::npos);
    EXPECT_NE(broken.GetPrimitive(4), nullptr);
    EXPECT_EQ(broken.GetPrimitive(6), nullptr) << "the extras stop at the missing one";
}

TEST_F(CharacterModelTest, BodyPartsTakeTheirLitTexturesAndShader)
{
    CCharacterModel model;
    ASSERT_TRUE(model.LoadChaByType(1));
    const Vexlor::lwPrimitive::LitTexture* lit = model.GetPrimitive(0)->GetLitTexture();
    ASSERT_NE(lit, nullptr) << "the hair's file has a lit entry";
    EXPECT_EQ(lit->texture, "character/hair01.tga");
    EXPECT_EQ(lit->lit, ".\\texture\\lit\\glow_a.tga");
    EXPECT_EQ(lit->mode, 1);
    EXPECT_EQ(model.GetPartShader(0), CCharacterModel::kShaderKind2) << "the hair's vertices are of kind 2";
    EXPECT_EQ(model.GetPrimitive(1)->GetLitTexture(), nullptr) << "the shirt has none";

    // The load itself has set the entry's first texture, glow_a, which is index 0; index 1 swaps
    // in glow_b. With two textures in the entry, index 2 is out of range.
    EXPECT_TRUE(model.ApplyLitTexture(0, 1));
    EXPECT_EQ(model.GetPrimitive(0)->GetLitTexture()->lit, ".\\texture\\lit\\glow_b.tga");
    EXPECT_FALSE(model.ApplyLitTexture(0, 2)) << "the entry has two lit textures";
    EXPECT_FALSE(model.ApplyLitTexture(1, 0)) << "no entry for the shirt";
    EXPECT_FALSE(model.ApplyLitTexture(7, 0)) << "no part";

    CCharacterModel ship;
    ASSERT_TRUE(ship.LoadChaByType(301));
    // For a ship the call still reports success, so true does not prove that a texture was set.
    EXPECT_TRUE(ship.ApplyLitTexture(0, 0)) << "only bodies take lit textures";
}
