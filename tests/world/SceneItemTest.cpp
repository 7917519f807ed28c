/*
 * Tests items lying in or carried through a scene, and the appearance table that gives them their
 * glow. The helpers write that table's binary file byte by byte, so a test can load a whole,
 * miscounted or cut version of it. The fixture loads the sample effects and then builds a small
 * scene, which creates the items and effects under test. Glow tests must load the table before
 * they apply a glow, because the item looks up its info and layer there. The table is global and
 * is cleared after each test.
 */
#include "support/SceneSamples.h"
#include "support/WorldSamples.h"

#include "scene/CGameScene.h"
#include "world/CEffectObj.h"
#include "world/CSceneItem.h"
#include "world/ItemLitTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>


namespace {

constexpr int kSword = 1;

// Appends the four bytes as they lie in memory, so the file has the byte order of the machine
// running the test.
void Put(std::string& bytes, int32_t value) { bytes.append(reinterpret_cast<const char*>(&value), sizeof(value)); }

// Writes a field of fixed size: short text is padded with zeros and long text is cut. Text that
// fills the field gets no closing zero.
void PutText(std::string& bytes, const std::string& text, size_t size)
{
    std::string field(size, '\0');
    std::memcpy(field.data(), text.data(), std::min(text.size(), size));
    bytes += field;
}

void PutLayer(std::string& bytes, int32_t index, const std::string& file, int32_t anim, int32_t a, int32_t b)
{
    Put(bytes, index);
    PutText(bytes, file, ItemLitLayer::kFileSize);
    Put(bytes, anim);
    Put(bytes, a);
    Put(bytes, b);
}

// Two infos (file indexes 40 and 41): the first with two layers, the second
// with a name that fills its whole field.
std::string ItemLitFile(int32_t infoCount)
{
    // The loader skips this header, so its content is arbitrary.
    std::string bytes(24, 'h');
    // The count is written as given, while two infos always follow. Passing 3 therefore makes a
    // file that ends too early.
    Put(bytes, infoCount);
    Put(bytes, 40);
    PutText(bytes, "blue", ItemLitInfo::kNameSize);
    PutText(bytes, "blue glow", ItemLitInfo::kName2Size);
    Put(bytes, 2);
    PutLayer(bytes, 17, "", 6, 4, 5);
    PutLayer(bytes, 18, "glow_b.tga", 9, 1, 2);
    Put(bytes, 41);
    // This name has no closing zero inside its field, so the loader has to end the string itself.
    PutText(bytes, std::string(80, 'n'), ItemLitInfo::kNameSize);
    PutText(bytes, "", ItemLitInfo::kName2Size);
    Put(bytes, 0);
    return bytes;
}

class SceneItemTest : public WorldSampleTest {
protected:
    void SetUp() override
    {
        WorldSampleTest::SetUp();
        LoadSampleEffects();
        m_scene = scenetest::MakeScene(scenetest::MakeDesc("harbor", 8, 0, 8, 8));
    }
    void TearDown() override
    {
        // The scene goes first, while what the base class set up still exists.
        m_scene.reset();
        GetItemLitTable().Clear();
        WorldSampleTest::TearDown();
    }

    std::unique_ptr<CGameScene> m_scene;
};

TEST_F(SceneItemTest, TheAppearanceFileReplacesIndexesAndBoundsNames)
{
    WriteText("scripts/txt/item.lit", ItemLitFile(2));
    ASSERT_TRUE(LoadItemLitTable("scripts/txt/item.lit"));
    ASSERT_EQ(GetItemLitTable().GetCount(), 2u);
    const ItemLitInfo* info = nullptr;
    // Find returns 0 and fills in the pointer on success, and returns -1 for an unknown index. The
    // file's 40 and 41 become 0 and 1.
    EXPECT_EQ(GetItemLitTable().Find(40, &info), -1) << "file indexes are replaced by positions";
    ASSERT_EQ(GetItemLitTable().Find(0, &info), 0);
    EXPECT_STREQ(info->szName2, "blue glow");
    ASSERT_EQ(info->Layers.size(), 2u);
    // Layers are renumbered in the same way: 17 and 18 in the file become 0 and 1, so 1 is the
    // glow_b.tga layer and 2 is past the end.
    const auto layer = info->FindLayer(1);
    ASSERT_NE(layer, info->Layers.end());
    EXPECT_STREQ(layer->szFile, "glow_b.tga");
    EXPECT_EQ(layer->nAnimType, 9);
    EXPECT_EQ(info->FindLayer(2), info->Layers.end());
    ASSERT_EQ(GetItemLitTable().Find(1, &info), 0);
    // The last byte of the field is given up for the closing zero, so one character of the name is
    // lost.
    EXPECT_EQ(std::strlen(info->szName), ItemLitInfo::kNameSize - 1u);
}

TEST_F(SceneItemTest, ADamagedAppearanceFileKeepsTheWholeInfosAndFails)
{
    WriteText("scripts/txt/item.lit", ItemLitFile(3));
    EXPECT_FALSE(LoadItemLitTable("scripts/txt/item.lit"));
    // The missing third info makes the load fail, but the two that were read completely stay
    // usable.
    EXPECT_EQ(GetItemLitTable().GetCount(), 2u);
    std::string cut = ItemLitFile(2);
    // The cut removes the second info and part of the first one's last layer. An info that is only
    // partly read is dropped, and the two infos from the load before do not survive either.
    cut.resize(cut.size() - 300);
    WriteText("scripts/txt/item.lit", cut);
    EXPECT_FALSE(LoadItemLitTable("scripts/txt/item.lit"));
    EXPECT_EQ(GetItemLitTable().GetCount(), 0u) << "the first info ends inside its second layer";
    EXPECT_FALSE(LoadItemLitTable("scripts/txt/none.lit"));
}

TEST_F(SceneItemTest, ItemsComeFromTheirRecordOrAFileAndOnlyRecordItemsOnTheGroundArePicked)
{
    CSceneItem* sword = m_scene->AddSceneItem(kSword, 2);
    ASSERT_NE(sword, nullptr);
    EXPECT_TRUE(sword->IsValid());
    // The second argument of AddSceneItem chooses among the record's models; 2 gives this file.
    EXPECT_EQ(sword->GetPrimitive()->GetFile(), "sword01b.lgo");
    EXPECT_EQ(sword->GetItemInfo(), GetItemRecordInfo(kSword));
    // The item points at the shared record and not at a copy, so this sets the flag for other
    // items of the same record too.
    sword->GetItemInfo()->chFlag[CItemRecord::kFlagPickable] = 1;
    EXPECT_TRUE(sword->IsPickable());
    sword->SetAttachChaID(3);
    EXPECT_FALSE(sword->IsPickable()) << "carried";

    CSceneItem* mark = m_scene->AddSceneItemByFile("targeta.lgo");
    ASSERT_NE(mark, nullptr);
    // An item made from a file has no record, so code that reads GetItemInfo must expect null.
    EXPECT_EQ(mark->GetItemInfo(), nullptr);
    EXPECT_FALSE(mark->IsPickable());

    EXPECT_EQ(m_scene->AddSceneItem(9876, 0), nullptr);
    EXPECT_EQ(m_scene->AddSceneItemByFile("none.lgo"), nullptr);
}

TEST_F(SceneItemTest, AnAttachedItemFollowsItsMatrixAndIgnoresTheGround)
{
    CSceneItem* sword = m_scene->AddSceneItem(kSword, 0);
    ASSERT_NE(sword, nullptr);
    sword->SetAttachChaID(5);
    D3DXMATRIX hand;
    // The matrix is in metres and the item's position in whole centimetres: 12.34 becomes 1234 and
    // 5.67 becomes 567.
    D3DXMatrixTranslation(&hand, 12.34f, 5.67f, 80.0f);
    sword->GetMatrixCtrl()->SetMatrix(hand);
    sword->FrameMove(100);
    EXPECT_EQ(sword->GetCurX(), 1234);
    EXPECT_EQ(sword->GetCurY(), 567);
    EXPECT_FLOAT_EQ(sword->GetMatrixCtrl()->GetPos().z, 80.0f) << "the ground does not pull it down";
}

TEST_F(SceneItemTest, FadingInAndFlyingEndWhereTheyShould)
{
    CSceneItem* sword = m_scene->AddSceneItem(kSword, 0);
    ASSERT_NE(sword, nullptr);
    sword->FadeIn();
    EXPECT_FLOAT_EQ(sword->GetOpacity(), 0.0f);
    // Forty moves of 100 run well past the end of the fade, which shows that the opacity stops at
    // 1.
    for (int i = 0; i < 40; ++i)
        sword->FrameMove(100);
    EXPECT_FLOAT_EQ(sword->GetOpacity(), 1.0f);
    EXPECT_FALSE(sword->IsFadingIn());

    sword->FlyTo(D3DXVECTOR3(1.0f, 1.0f, 0.0f), D3DXVECTOR3(3.0f, 2.0f, 0.0f), 6.0f, 0.0f);
    EXPECT_TRUE(sword->IsFlying());
    // One move is enough to arrive. The item is then exactly on the target, with 3.0 and 2.0
    // metres read back as 300 and 200, and not beyond it.
    sword->FrameMove(100);
    EXPECT_FALSE(sword->IsFlying());
    EXPECT_EQ(sword->GetCurX(), 300);
    EXPECT_EQ(sword->GetCurY(), 200);
}

TEST_F(SceneItemTest, GlowLayersSetTheSecondStageAndUnknownAnimationsBuildNothing)
{
    WriteText("scripts/txt/item.lit", ItemLitFile(2));
    ASSERT_TRUE(LoadItemLitTable("scripts/txt/item.lit"));
    CSceneItem* sword = m_scene->AddSceneItem(kSword, 0);
    ASSERT_NE(sword, nullptr);
    Vexlor::lwPrimitive* primitive = sword->GetPrimitive();
    ASSERT_TRUE(primitive->HasSecondStage());

    // This picks the first info's first layer, written with animation 6 and the values 4 and 5.
    // The two values end up in the second stage, whose index is 1.
    EXPECT_EQ(sword->ApplyGlow(0, 0), 0);
    EXPECT_TRUE(primitive->IsStageEnabled(1));
    EXPECT_EQ(primitive->GetStageValue(1, 0), 4);
    EXPECT_EQ(primitive->GetStageValue(1, 1), 5);
    ASSERT_NE(primitive->GetAnimCtrl(), nullptr);
    const Vexlor::lwTexAnimKeys* keys = primitive->GetAnimCtrl()->GetTexAnim(1);
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->GetFrameCount(), 360u) << "type 6 runs 360 frames";

    // Neither 5 nor 7 matches a layer or an info in the file, so both calls fail.
    EXPECT_EQ(sword->ApplyGlow(0, 5), -1);
    EXPECT_EQ(sword->ApplyGlow(7, 0), -1);
    EXPECT_EQ(sword->ClearGlow(), 0);
    EXPECT_FALSE(primitive->IsStageEnabled(1));

    CSceneItem* mark = m_scene->AddSceneItemByFile("targeta.lgo");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->ApplyGlow(0, 0), -1) << "no second stage";
}

TEST_F(SceneItemTest, ForgeDataWithoutAGlowRemovesTheGlowAndEffectsOnce)
{
    WriteText("scripts/txt/item.lit", ItemLitFile(2));
    ASSERT_TRUE(LoadItemLitTable("scripts/txt/item.lit"));
    CSceneItem* sword = m_scene->AddSceneItem(kSword, 0);
    ASSERT_NE(sword, nullptr);
    CEffectObj* effect = m_scene->AddEffect(1);
    ASSERT_NE(effect, nullptr);
    // The item keeps the effect's ID, and removing the forge effects later makes that effect
    // invalid in the scene.
    sword->AddEffectID(effect->GetID());
    ASSERT_EQ(sword->ApplyGlow(0, 0), 0);

    sword->SetForgeEffect(7, 5);
    EXPECT_EQ(sword->GetForgeValue(), 7) << "kind 5 only stores";
    EXPECT_TRUE(sword->GetPrimitive()->IsStageEnabled(1));
    EXPECT_TRUE(effect->IsValid());

    // The value has to differ from the stored 7, because a repeated value is ignored.
    sword->SetForgeEffect(9, 1);
    EXPECT_FALSE(sword->GetPrimitive()->IsStageEnabled(1));
    EXPECT_FALSE(effect->IsValid());
    EXPECT_EQ(sword->GetEffectCnt(), 0);

    // The glow is put back by hand, so it would vanish again if the second call with 9 did any
    // work.
    ASSERT_EQ(sword->ApplyGlow(0, 0), 0);
    sword->SetForgeEffect(9, 1);
    EXPECT_TRUE(sword->GetPrimitive()->IsStageEnabled(1)) << "the same value again does nothing";
}

} // namespace
