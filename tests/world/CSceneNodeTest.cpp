/*
 * Exercises the scene node base class through a small subclass that writes down which virtual
 * slots the base calls. Tests drive the public setters and then compare the notes, in order, with
 * the stored values. Other tests cover the bounded id lists, the attribute block, the script
 * handle tied to the node's lifetime and the link to a scene's shades. Where a test needs a scene,
 * it makes an empty one and hands the node a raw pointer to it, so the scene is declared before
 * the node and outlives it.
 */
#include "support/SceneSamples.h"
#include "support/SceneTestDir.h"

#include "world/CShadeEff.h"

#include <string>
#include <vector>

namespace {

// A node kind that notes which of its slots ran.
class NoteNode : public CSceneNode {
public:
    bool Create(int typeId, int parameter) override
    {
        m_Notes.push_back("Create " + std::to_string(typeId) + " " + std::to_string(parameter));
        // Type 13 is the one that fails, which lets a test see whether InitCreate passes the
        // result on.
        return typeId != 13;
    }
    // Public so that a test can read the notes and clear those left by its own preparation.
    std::vector<std::string> m_Notes;

protected:
    void _UpdateYaw() override { m_Notes.push_back("yaw"); }
    void _UpdatePitch() override { m_Notes.push_back("pitch"); }
    void _UpdateRoll() override { m_Notes.push_back("roll"); }
    void _UpdatePos() override { m_Notes.push_back("pos"); }
    void _UpdateXY() override { m_Notes.push_back("xy"); }
    // Notes the flag only; IsValid and the world id are therefore the work of the base class's
    // SetValid.
    void _SetValid(bool valid) override { m_Notes.push_back(valid ? "valid" : "invalid"); }
};

using SceneNodeTest = SceneTestDir;

} // namespace

TEST_F(SceneNodeTest, SetValidTellsTheKindAndOnlyTakingOutOfUseForgetsTheWorldId)
{
    NoteNode node;
    node.SetWorldID(5);
    node.SetValid(true);
    EXPECT_TRUE(node.IsValid());
    EXPECT_EQ(node.GetWorldID(), 5u);
    node.SetValid(false);
    EXPECT_FALSE(node.IsValid());
    EXPECT_EQ(node.GetWorldID(), 0u);
    // One note for each call, so the slot runs in both directions, while the id 5 outlived
    // SetValid(true).
    EXPECT_EQ(node.m_Notes, (std::vector<std::string>{"valid", "invalid"}));
}

TEST_F(SceneNodeTest, EachSetterStoresItsValueAndRunsItsUpdateSlot)
{
    NoteNode node;
    node.SetPos(120, -40);
    node.SetYaw(270);
    node.SetPitch(-15);
    node.SetRoll(30);
    node.SetHeightOff(55);
    // SetPos changes two values but runs the xy slot once; the height offset runs the pos slot,
    // not one of its own.
    EXPECT_EQ(node.m_Notes, (std::vector<std::string>{"xy", "yaw", "pitch", "roll", "pos"}));
    EXPECT_EQ(node.GetCurX(), 120);
    EXPECT_EQ(node.GetCurY(), -40);
    EXPECT_EQ(node.GetYaw(), 270);
    EXPECT_EQ(node.GetPitch(), -15);
    EXPECT_EQ(node.GetRoll(), 30);
    EXPECT_EQ(node.GetHeightOff(), 55);
}

TEST_F(SceneNodeTest, EffectAndShadeListsHoldSixteenIdsAndRefuseTheSeventeenthWithALogLine)
{
    NoteNode node;
    EXPECT_EQ(node.GetEffectCnt(), 0);
    EXPECT_EQ(node.GetShadeID(0), -1);
    // One round more than fits: the last one, i = 16, offers the ids 116 and 216 that the log
    // lines name.
    for (int i = 0; i < CSceneNode::kMaxLinkedIDs + 1; ++i) {
        node.AddEffectID(100 + i);
        node.AddShadeID(200 + i);
    }
    EXPECT_EQ(node.GetEffectCnt(), 16);
    EXPECT_EQ(node.GetShadeCnt(), 16);
    EXPECT_EQ(node.GetEffectID(15), 115);
    EXPECT_EQ(node.GetShadeID(0), 200);
    // Valid indices are 0 to 15; one past the end and a negative one both give -1, the same answer
    // as an empty list.
    EXPECT_EQ(node.GetEffectID(16), -1);
    EXPECT_EQ(node.GetShadeID(-1), -1);
    EXPECT_NE(ReadLogText("error").find("effect list full (16 ids), id 116 not added"), std::string::npos);
    EXPECT_NE(ReadLogText("error").find("shade list full (16 ids), id 216 not added"), std::string::npos);

    node.ClearEffectID();
    node.ClearShadeID();
    EXPECT_EQ(node.GetEffectCnt(), 0);
    EXPECT_EQ(node.GetShadeCnt(), 0);
    EXPECT_EQ(node.GetEffectID(0), -1);
    node.AddEffectID(7);
    EXPECT_EQ(node.GetEffectID(0), 7) << "a cleared list fills from the start again";
}

TEST_F(SceneNodeTest, AttributeNumbersOutsideTheBlockReadZeroAndAreNotStored)
{
    NoteNode node;
    // 73 is the last number stored and 74 the first refused; the extremes of int16_t check that
    // the range test holds at both ends.
    const struct {
        int16_t number;
        bool kept;
    } kCases[] = {{0, true}, {SChaAttr::kMoveSpeed, true}, {73, true}, {74, false}, {-1, false}, {32767, false},
                  {-32768, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.number);
        node.GetChaAttr().Set(c.number, 4321);
        EXPECT_EQ(node.GetChaAttr().Get(c.number), c.kept ? 4321 : 0);
    }
    // 72 is next to 73, which was written, and near 74, which was refused; neither write may spill
    // into it.
    EXPECT_EQ(node.GetChaAttr().Get(72), 0) << "no neighbour is touched";
}

TEST_F(SceneNodeTest, ANodeHoldsAScriptHandleWhileItLives)
{
    // Kept outside the inner scope so that it can be looked up again after the node is destroyed.
    uint32_t handle = CScript::kNoHandle;
    {
        NoteNode node;
        handle = node.GetScriptID();
        ASSERT_NE(handle, CScript::kNoHandle);
        EXPECT_EQ(CScript::GetScriptObj(handle), &node);
    }
    EXPECT_EQ(CScript::GetScriptObj(handle), nullptr);
}

TEST_F(SceneNodeTest, InitCreateClearsThePlaceAndTheAttributesThenCreates)
{
    auto scene = scenetest::MakeScene(scenetest::MakeDesc("", 0, 0, 0, 0));
    NoteNode node;
    // Gives the fields values other than those expected below, so that a zero afterwards can only
    // come from InitCreate.
    node.SetTypeID(4);
    node.SetPos(300, 400);
    node.SetHeightOff(80);
    node.SetOverrideHeight(CSceneNode::kOnGround);
    node.SetHide(true);
    node.SetWorldID(77);
    node.SetYaw(90);
    node.AddEffectID(3);
    node.GetChaAttr().Set(SChaAttr::kHP, 50);
    // The setters above left notes of their own; without this the list could not show what
    // InitCreate alone runs.
    node.m_Notes.clear();

    EXPECT_TRUE(node.InitCreate(12, 2, scene.get()));
    // Only Create is noted: the position, height and world id are cleared directly, without
    // running the update slots.
    EXPECT_EQ(node.m_Notes, (std::vector<std::string>{"Create 12 2"}));
    EXPECT_EQ(node.GetScene(), scene.get());
    EXPECT_EQ(node.GetTypeID(), 12);
    EXPECT_EQ(node.GetCurX(), 0);
    EXPECT_EQ(node.GetCurY(), 0);
    EXPECT_EQ(node.GetHeightOff(), 0);
    EXPECT_EQ(node.GetOverrideHeight(), 0);
    EXPECT_FALSE(node.IsHide());
    EXPECT_EQ(node.GetWorldID(), 0u);
    EXPECT_EQ(node.GetChaAttr().Get(SChaAttr::kHP), 0);
    EXPECT_EQ(node.GetYaw(), 90) << "the angles are not among the fields it clears";
    // The linked effect survives too, so reusing a node for another type does not empty its effect
    // list.
    EXPECT_EQ(node.GetEffectCnt(), 1);

    EXPECT_FALSE(node.InitCreate(13, 0, scene.get())) << "the creation's result is returned";
}

TEST_F(SceneNodeTest, ShowShadeHidesOrShowsOnlyAListedShadeInUse)
{
    auto scene = scenetest::MakeScene(scenetest::MakeDesc("", 0, 0, 0, 0));
    NoteNode node;
    // ShowShade turns a listed id into a shade through the node's scene, so the scene is set
    // first.
    node.SetScene(scene.get());
    CShadeEff* used = scene->GetShadeEff(4);
    CShadeEff* unused = scene->GetShadeEff(5);
    ASSERT_TRUE(used && unused);
    // Only shade 4 is put in use; shade 5 stays out of use to show that it is skipped.
    used->SetValid(true);

    node.ShowShade(0, false);
    EXPECT_FALSE(used->IsHide()) << "an empty list shows nothing";

    node.AddShadeID(4);
    node.AddShadeID(5);
    // The index is a place in the node's list, not a shade id: 0 means shade 4 and 1 means shade
    // 5. The rows run on the same shades in order, so the last one shows again what the row before
    // it hid.
    const struct {
        int index;
        bool show;
        bool usedHidden;
        bool unusedHidden;
    } kSteps[] = {{1, false, false, false}, {2, false, false, false}, {-1, false, false, false},
                  {0, false, true, false},  {0, true, false, false}};
    for (const auto& s : kSteps) {
        SCOPED_TRACE(testing::Message() << "index " << s.index << " show " << s.show);
        node.ShowShade(s.index, s.show);
        EXPECT_EQ(used->IsHide(), s.usedHidden);
        EXPECT_EQ(unused->IsHide(), s.unusedHidden);
    }
}
