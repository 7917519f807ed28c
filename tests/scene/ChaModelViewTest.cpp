/*
 * Checks how CChaModelView turns a character look into a loaded model, a camera and a drawn
 * preview. A look goes in through UpdateLook, or a bare type through LoadCha; the tests then read
 * the model, its position and the list of files loaded. The sample world supplies records and
 * models, which some tests alter before loading. The last test renders through a form's control
 * and reads the recorded draw calls.
 */
#include "support/ScopedScreen.h"
#include "support/ScopedWorkDir.h"
#include "support/WorldSamples.h"

#include "engine/VLRender.h"
#include "gui/controls/C3DCompent.h"
#include "gui/core/CForm.h"
#include "scene/CChaModelView.h"
#include "scene/SceneScriptFunctions.h"
#include "support/TextLines.h"
#include "world/CCharacterModel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

using Vexlor::g_Render;
using Vexlor::VLDrawCall;
using Vexlor::VLDrawKind;

namespace {

constexpr int kDeckhand = 1;
constexpr int kWolf = 103;  // a skeleton model of its own files
constexpr int kShirt = 2554;
constexpr int kHair = 2000;

// Only the type, part entry 0 and the hair are set; all other fields stay zero, so two looks
// differ just where a test changes them.
stCompactLook Look(int type, int part0, int hair)
{
    stCompactLook look{};
    look.sTypeID = static_cast<int16_t>(type);
    look.SLink[0].sItemID = static_cast<int16_t>(part0);
    look.sHairID = static_cast<int16_t>(hair);
    return look;
}

// The sample world's tables and models with a preview over (10, 20) to
// (110, 140).
class ChaModelViewTest : public WorldSampleTest {
protected:
    void SetUp() override
    {
        WorldSampleTest::SetUp();
        m_pScreen = std::make_unique<enginetest::ScopedScreen>();
        ASSERT_TRUE(m_pScreen->IsOpen());
        // The arguments are two corners, not a size: 110 - 10 gives the width 100 and 140 - 20 the
        // height 120.
        m_view.Init(10, 20, 110, 140);
    }
    void TearDown() override
    {
        // Puts back the attributes the camera test sets, which are written through a free function
        // and not held by the fixture.
        CHA_SetClientAttr(kDeckhand, 0, 0.0f, 0.0f);
        m_pScreen.reset();
        WorldSampleTest::TearDown();
    }

    std::unique_ptr<enginetest::ScopedScreen> m_pScreen;
    CChaModelView m_view;
};

} // namespace

TEST_F(ChaModelViewTest, ANewTypeLoadsItsModelAndTheTrackedItemGoesIntoPart0)
{
    ASSERT_NE(m_view.GetModel(), nullptr);
    EXPECT_EQ(m_view.GetViewport().Width, 100u);
    EXPECT_EQ(m_view.GetViewport().Height, 120u);
    EXPECT_FALSE(m_view.IsLoaded());

    m_view.UpdateLook(Look(kDeckhand, kShirt, kHair));
    EXPECT_TRUE(m_view.IsLoaded());
    EXPECT_EQ(m_view.GetModel()->GetModelKind(), CCharacterModel::kSkeletonModel);
    EXPECT_EQ(m_view.GetModel()->GetPartID(0), kShirt);
    // Taking the list also empties it, so the next check sees only what the second look loads.
    EXPECT_FALSE(TakeModelLoads().empty());

    stCompactLook same = Look(kDeckhand, kShirt, kHair);
    same.SLink[0].sNum = 3;
    same.SLink[4].sItemID = 2819;
    m_view.UpdateLook(same);
    EXPECT_TRUE(TakeModelLoads().empty()) << "same type, same tracked item: nothing loads";
    EXPECT_EQ(m_view.GetLook().SLink[4].sItemID, 2819) << "but the look is kept";

    m_view.UpdateLook(Look(kDeckhand, 0, kHair));
    EXPECT_EQ(m_view.GetModel()->GetPartID(0), kHair) << "part entry 0 without an item tracks the hair";
}

TEST_F(ChaModelViewTest, ASkeletonTypeWithoutPartIdsLoadsOnlyItsSkeleton)
{
    CChaRecord* wolf = GetChaRecordInfo(kWolf);
    ASSERT_NE(wolf, nullptr);
    // The record is changed in place, so this must come before LoadCha reads it.
    for (int16_t& part : wolf->sPart)
        part = 0;
    m_view.LoadCha(kWolf);
    EXPECT_TRUE(m_view.IsLoaded());
    EXPECT_EQ(TakeModelLoads(), std::vector<std::string>{"0103.lab"});
}

TEST_F(ChaModelViewTest, AMissingRecordOrAFailedLoadLeavesThePreviewButTheLookIsKept)
{
    m_view.UpdateLook(Look(kDeckhand, kShirt, kHair));
    const float height = m_view.GetModelPos().z;
    m_view.UpdateLook(Look(999, kShirt, kHair));
    EXPECT_EQ(m_view.GetLook().sTypeID, 999);
    EXPECT_EQ(m_view.GetModelPos().z, height);
    EXPECT_EQ(m_view.GetModel()->GetModelKind(), CCharacterModel::kSkeletonModel) << "not destroyed";

    // A new view is needed because m_view is already loaded and could not show that a first load
    // failed.
    CChaModelView fresh;
    fresh.Init(0, 0, 10, 10);
    GetChaRecordInfo(kWolf)->sBoneID = 104;  // no such skeleton file
    fresh.LoadCha(kWolf);
    EXPECT_FALSE(fresh.IsLoaded());
}

TEST_F(ChaModelViewTest, TheCameraComesFromTheTypesClientAttributes)
{
    ASSERT_EQ(CHA_SetClientAttr(kDeckhand, 90, 5.0f, 0.5f), 0);
    m_view.LoadCha(kDeckhand);
    EXPECT_FLOAT_EQ(m_view.GetModelPos().z, -GetChaRecordInfo(kDeckhand)->fCol29 + 0.5f);
    // The eye stands 5 m along -x, 0.4 m up, looking at the origin.
    D3DXVECTOR3 eye(-5.0f, 0.0f, CChaModelView::kEyeHeight), seen;
    D3DXVec3TransformCoord(&seen, &eye, &m_view.GetViewMatrix());
    EXPECT_NEAR(D3DXVec3Length(&seen), 0.0f, 1e-4f);
}

TEST_F(ChaModelViewTest, ATypeOutsideTheAttributeTableUsesAZeroEntry)
{
    // A copy of the wolf's record under a type id the table has no entry for.
    std::string wolfRow;
    // The tab in the prefix keeps longer ids such as 1030 from matching.
    for (const std::string& line : testsupport::Lines(testsupport::ReadFile("scripts/table/Characterinfo.txt")))
        if (line.rfind("103\t", 0) == 0)
            wolfRow = line;
    ASSERT_FALSE(wolfRow.empty());
    // substr(3) drops the old id "103" and keeps the tab and the other columns. The leading
    // newline starts a fresh row even if the file does not end with one.
    std::ofstream("scripts/table/Characterinfo.txt", std::ios::app) << "\n460" << wolfRow.substr(3) << "\n";
    // Destroys the old set before the new one is built; assigning directly would have both alive
    // for a moment.
    m_pChaSet.reset();
    m_pChaSet = std::make_unique<CChaRecordSet>(0, 1200, 128);
    ASSERT_TRUE(m_pChaSet->LoadRawDataInfo("scripts/table/Characterinfo", false));
    ASSERT_EQ(GetChaClientAttr(460), nullptr);

    m_view.LoadCha(460);
    EXPECT_TRUE(m_view.IsLoaded());
    // Nothing is added to the negated record height, unlike the 0.5 in the camera test, so the
    // offset used is zero.
    EXPECT_FLOAT_EQ(m_view.GetModelPos().z, -GetChaRecordInfo(460)->fCol29);
}

TEST_F(ChaModelViewTest, AFormsControlDrawsThePreviewInItsOwnViewportOverClearedDepths)
{
    // The render callback captures nothing, so it reaches the view through a static pointer,
    // cleared again at the end.
    static CChaModelView* s_view = nullptr;
    s_view = &m_view;
    GUI::CForm form;
    GUI::C3DCompent portrait(form);
    portrait.AddToForm();
    portrait.SetRenderEvent([](GUI::C3DCompent*, int, int) { s_view->Render(); });
    m_view.UpdateLook(Look(kDeckhand, kShirt, kHair));

    g_Render.GetRecorder().Enable(true);
    g_Render.GetRecorder().Clear();
    form.Render();
    g_Render.GetRecorder().Enable(false);
    // Runs of the same kind are folded into one, so the order can be checked without knowing how
    // many calls the model takes. The least accepted is viewport, clear, some drawing, viewport.
    std::vector<VLDrawKind> kinds;
    const auto calls = g_Render.GetRecorder().GetCalls();
    for (const VLDrawCall& call : calls)
        if (kinds.empty() || kinds.back() != call.kind)
            kinds.push_back(call.kind);
    ASSERT_GE(kinds.size(), 4u);
    EXPECT_EQ(kinds[0], VLDrawKind::Viewport);
    EXPECT_EQ(kinds[1], VLDrawKind::Clear);
    EXPECT_EQ(kinds.back(), VLDrawKind::Viewport);
    EXPECT_EQ(calls.front().x1, 10);
    EXPECT_EQ(calls.front().y2, 140);
    EXPECT_EQ(calls[1].world.primitiveType, uint32_t(D3DCLEAR_ZBUFFER)) << "depth only";
    // 1.0 is the farthest depth, so nothing drawn earlier can hide the model.
    EXPECT_EQ(calls[1].world.from[2], 1.0f);
    bool drewModel = false;
    for (const VLDrawCall& call : calls)
        drewModel = drewModel || call.kind == VLDrawKind::Model || call.kind == VLDrawKind::Primitive;
    EXPECT_TRUE(drewModel);
    EXPECT_EQ(calls.back().x2, 320) << "the device's viewport is back";
    s_view = nullptr;
}
