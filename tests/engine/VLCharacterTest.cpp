/*
 * Exercises characters, items and scene objects built from model texts that are registered under
 * file names before a Load call asks for them. The Models fixture works without a screen and
 * checks loading, dummy matrices, links, animation and picking. ModelDrawing opens the screen: its
 * tests set the camera, begin a frame, render, and then read the draw recorder and the pixels.
 * Registered texts, lights and render states outlive a single object, so the fixtures and tests
 * put them back at their end.
 */
#include "ModelSamples.h"
#include "ScreenFixture.h"
#include "support/LogCapture.h"

#include "engine/VLCharacter.h"
#include "engine/VLSceneItem.h"
#include "engine/VLSceneObject.h"
#include "engine/lwFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace enginetest;
using namespace Vexlor;

namespace {

// Model texts registered for the test, dropped afterwards.
class Models : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelText("0001.lab", kSkeletonText);
        RegisterModelText("sword.lgo", kSwordText);
        RegisterModelText("house.lmo", kHouseText);
    }
    void TearDown() override
    {
        ClearModelTexts();
        ClearModelLoads();
    }

    // A character standing at (10, 20, 0), turned a quarter about z.
    void Place(VLCharacter& character)
    {
        character.GetMatrixCtrl()->SetPos(D3DXVECTOR3(10, 20, 0));
        character.GetMatrixCtrl()->SetYaw(D3DX_PI / 2);
        // The yaw is followed by this update, while a later SetPos alone is enough to move the
        // matrices, as the dummy test shows with its second position.
        character.GetMatrixCtrl()->UpdateYawPitchRoll();
    }

    LogCapture log;
};

// Direct3D matrices multiply row vectors, so the translation is in the fourth row.
D3DXVECTOR3 Origin(const D3DXMATRIX& m) { return D3DXVECTOR3(m._41, m._42, m._43); }

TEST_F(Models, LoadsSkeletonAndPartsAndRefusesWhatIsMissing)
{
    VLCharacter character;
    EXPECT_EQ(character.LoadBone("0001.lab"), 0);
    EXPECT_EQ(character.GetName(), "Walker");
    EXPECT_EQ(character.LoadPart(0, "sword.lgo"), 0);
    EXPECT_NE(character.GetPrimitive(0), nullptr);
    // kParts is one past the last slot, so the slot number is refused here even though the file
    // loads well into slot 0.
    EXPECT_LT(character.LoadPart(VLCharacter::kParts, "sword.lgo"), 0);
    EXPECT_LT(character.LoadPart(1, "none.lgo"), 0);
    EXPECT_LT(character.LoadBone("none.lab"), 0);
    EXPECT_TRUE(character.HasBone()) << "a failed load keeps the skeleton";
    EXPECT_TRUE(log.Contains("is not loaded"));
    // Emptying the slot takes both the primitive and its pose control away; the skeleton stays
    // until Destroy.
    EXPECT_EQ(character.DestroyPart(0), 0);
    EXPECT_EQ(character.GetPrimitive(0), nullptr);
    EXPECT_EQ(character.GetObjImpPoseCtrl(0), nullptr);
    character.Destroy();
    EXPECT_EQ(character.GetPoseCtrl(), nullptr);
}

TEST_F(Models, DummyMatricesFollowTheModelMatrix)
{
    VLCharacter character;
    ASSERT_EQ(character.LoadBone("0001.lab"), 0);
    ASSERT_EQ(character.LoadPart(2, "sword.lgo"), 0);
    Place(character);
    D3DXMATRIX m;
    ASSERT_EQ(character.GetObjDummyRunTimeMatrix(&m, 9), 0);
    // The hand 0.5 m along x turns onto y with the quarter turn.
    const D3DXVECTOR3 hand = Origin(m);
    EXPECT_NEAR(hand.x, 10.0f, 1e-4f);
    // Only the distance from the centre is compared, so either sense of the quarter turn passes.
    EXPECT_NEAR(std::fabs(hand.y - 20.0f), 0.5f, 1e-4f);
    EXPECT_NEAR(hand.z, 1.0f, 1e-4f);
    // No FrameMove or render comes between the new position and the query: the matrix is worked
    // out from the current position when it is asked for.
    character.GetMatrixCtrl()->SetPos(D3DXVECTOR3(11, 20, 0));
    ASSERT_EQ(character.GetObjDummyRunTimeMatrix(&m, 9), 0);
    EXPECT_NEAR(Origin(m).x, 11.0f, 1e-4f);
    EXPECT_LT(character.GetObjDummyRunTimeMatrix(&m, 5), 0);
    EXPECT_LT(character.GetObjDummyRunTimeMatrix(&m, 24), 0);
    // With two numbers the first is the part slot and the second the dummy in that part. Slot 2
    // holds the sword; slot 3 was left empty, so the same dummy fails there.
    EXPECT_EQ(character.GetObjDummyRunTimeMatrix(&m, 2, 0), 0);
    EXPECT_NEAR(Origin(m).z, 0.1f, 1e-4f);
    EXPECT_LT(character.GetObjDummyRunTimeMatrix(&m, 3, 0), 0);
}

TEST_F(Models, PickHitsTheBoxWithItsDistanceAndMissesBeside)
{
    VLCharacter character;
    ASSERT_EQ(character.LoadBone("0001.lab"), 0);
    Place(character);
    float distance = 0.0f;
    // From 5 m south, level with the chest: the box's near face is 0.5 m closer.
    EXPECT_EQ(character.HitTestPrimitive(D3DXVECTOR3(10, 15, 1), D3DXVECTOR3(0, 1, 0), &distance), 0);
    // The ray starts at y = 15 and the character stands at y = 20, so 4.5 puts the near face at
    // 19.5.
    EXPECT_NEAR(distance, 4.5f, 1e-4f);
    // The same ray moved 2 m to the side passes the box, and raised to a height of 2.5 m it passes
    // over it.
    EXPECT_LT(character.HitTestPrimitive(D3DXVECTOR3(12, 15, 1), D3DXVECTOR3(0, 1, 0), &distance), 0);
    EXPECT_LT(character.HitTestPrimitive(D3DXVECTOR3(10, 15, 2.5f), D3DXVECTOR3(0, 1, 0), &distance), 0);
    EXPECT_LT(character.HitTestPrimitive(D3DXVECTOR3(10, 15, 1), D3DXVECTOR3(0, -1, 0), &distance), 0)
        << "the box lies behind the ray";
}

TEST_F(Models, AttachedItemsHangOnTheirDummyUntilUnlinked)
{
    VLCharacter character;
    ASSERT_EQ(character.LoadBone("0001.lab"), 0);
    Place(character);
    // The items are declared after the character and are therefore destroyed before it; by then
    // both have been unlinked, the sword by being replaced and the other by UnlinkItem.
    VLSceneItem sword, second;
    ASSERT_EQ(sword.Load("sword.lgo", 0), 0);
    ASSERT_EQ(second.Load("sword.lgo", 0), 0);
    EXPECT_EQ(character.AttachItem(&sword, 0, 9, nullptr), 0);
    EXPECT_EQ(character.AttachItem(&second, -1, 0, nullptr), 0);
    EXPECT_LT(character.AttachItem(&second, -1, 5, nullptr), 0) << "no dummy 5";
    // The refused call for dummy 5 leaves the second item where it was, on dummy 0, so two links
    // remain.
    EXPECT_EQ(character.GetLinkItemNum(), 2);
    // The sword's matrix is read after a step of its owner; nothing here promises its place
    // between the attaching and that step.
    character.FrameMove();
    D3DXMATRIX hand, grip;
    ASSERT_EQ(character.GetObjDummyRunTimeMatrix(&hand, 9), 0);
    ASSERT_EQ(sword.GetObjDummyRunTimeMatrix(&grip, 0), 0);
    const D3DXVECTOR3 gap = Origin(hand) - Origin(grip);
    EXPECT_NEAR(D3DXVec3Length(&gap), 0.0f, 1e-4f) << "the grip sits in the hand";
    // Dummy 9 still holds the sword. Linking the second item there frees dummy 0 and pushes the
    // sword off, so two links become one and the sword loses its owner.
    EXPECT_EQ(character.AttachItem(&second, -1, 9, nullptr), 0) << "moves the item and drops the old one";
    EXPECT_EQ(character.GetLinkItemNum(), 1);
    EXPECT_EQ(sword.GetLinkOwner(), nullptr);
    EXPECT_EQ(character.UnlinkItem(&second), 0);
    // An item that is no longer linked is reported as a failure, not passed over.
    EXPECT_LT(character.UnlinkItem(&second), 0);
    EXPECT_EQ(character.GetLinkItemNum(), 0);
    // An item with no model loaded cannot be attached, even to a dummy that exists and is free.
    VLSceneItem empty;
    EXPECT_LT(character.AttachItem(&empty, -1, 9, nullptr), 0);
}

TEST_F(Models, ItemsLoadAnimateTheirSecondStageAndTurn)
{
    VLSceneItem item;
    EXPECT_EQ(item.Load("missing.lgo", 0), -1);
    EXPECT_EQ(item.GetPrimitive(), nullptr);
    ASSERT_EQ(item.Load("sword.lgo", 0), 0);
    lwPrimitive* primitive = item.GetPrimitive();
    EXPECT_FLOAT_EQ(lwPrimitiveGetObjHeight(primitive), 1.2f);
    EXPECT_EQ(primitive->GetVertexKind(), 2);
    ASSERT_TRUE(primitive->HasSecondStage());
    EXPECT_EQ(primitive->EnableStage(1, true), 0);
    EXPECT_EQ(primitive->SetStageValue(1, 1, 7), 0);
    EXPECT_EQ(primitive->GetStageValue(1, 1), 7);
    EXPECT_LT(primitive->LoadStageTexture(1, "texture/none.bmp"), 0);

    // A quarter turn at frame 30 of 120 with keys at 0, 60 and 119.
    EXPECT_EQ(primitive->GetAnimCtrl(), nullptr);
    lwTexAnimKeys keys;
    keys.AddRotKey(0, 0.0f);
    keys.AddRotKey(119, 2 * D3DX_PI);
    // This key is added after the one at 119 but lies before it, so the order of adding must not
    // matter. Frame 30 is halfway from 0 to 60 and gives pi / 2 = 1.5708; without this key it
    // would be 30 / 119 of a full turn, 1.5840, well outside the tolerance.
    keys.AddRotKey(60, D3DX_PI);
    // Positions have keys of their own: with none at 60, frame 30 gives x = 30 / 119, about 0.252.
    keys.AddPosKey(0, D3DXVECTOR3(0, 0, 0));
    keys.AddPosKey(119, D3DXVECTOR3(1, 1, 0));
    primitive->CreateAnimCtrl()->PlayTexAnim(1, keys);
    for (int i = 0; i < 30; ++i)
        item.FrameMove();
    // The pointer is used again after 90 more steps, so the controller has to keep the layer in
    // place while it plays.
    const lwTexAnimKeys* playing = primitive->GetAnimCtrl()->GetTexAnim(1);
    ASSERT_NE(playing, nullptr);
    EXPECT_NEAR(playing->GetRotation(), D3DX_PI / 2, 1e-4f);
    EXPECT_NEAR(playing->GetPosition().x, 30.0f / 119.0f, 1e-4f);
    // One step is one frame: 30 and 90 steps make 120, one past the last key at 119, which brings
    // the layer back to frame 0.
    for (int i = 0; i < 90; ++i)
        item.FrameMove();
    EXPECT_FLOAT_EQ(playing->GetFrame(), 0.0f) << "the layer loops after its last key";

    // The default animation turns the item's animated matrix about z, one
    // sixtieth of a turn a step.
    ASSERT_EQ(item.PlayDefaultAnimation(), 0);
    // Fifteen steps of a sixtieth make a quarter turn, so the cosine in _11 is 0 and the sine in
    // _12 is 1 or -1, depending on the sense of the turn.
    for (int i = 0; i < 15; ++i)
        item.FrameMove();
    D3DXMATRIX turn;
    item.GetAnimMatrix(&turn);
    EXPECT_NEAR(turn._11, 0.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(turn._12), 1.0f, 1e-4f);
}

TEST_F(Models, LitTexturesNeedTheirFilesAndTheFileObjectReadsInOrder)
{
    WorkDir dir("LitTextures");
    // One byte is no picture, yet the calls below succeed with these files: they ask for the files
    // to be there, not to be readable as textures.
    dir.Write("texture/lit/glow.tga", "x");
    dir.Write("texture/sword.bmp", "x");
    dir.Write("scripts/item.lit", "abcdef");
    VLSceneItem item;
    ASSERT_EQ(item.Load("sword.lgo", 0), 0);
    lwPrimitive* primitive = item.GetPrimitive();
    // A refused call must leave the primitive without a lit texture, not with a half-filled one.
    EXPECT_LT(lwPrimitiveTexLit(primitive, "none.tga", ".\\texture\\lit\\", 1, 2), 0);
    EXPECT_EQ(primitive->GetLitTexture(), nullptr);
    // The first name is looked up under texture/, the second in the directory passed along; here
    // the second exists, and the missing first one is enough to refuse the call.
    EXPECT_LT(lwPrimitiveTexLitA(primitive, "none.bmp", "glow.tga", ".\\texture\\lit\\", 2), 0);
    EXPECT_EQ(lwPrimitiveTexLitA(primitive, "sword.bmp", "glow.tga", ".\\texture\\lit\\", 2), 0);
    ASSERT_NE(primitive->GetLitTexture(), nullptr);
    EXPECT_EQ(primitive->GetLitTexture()->mode, 2);
    // A later call that succeeds replaces the setting before it; the value comes from the fourth
    // argument.
    EXPECT_EQ(lwPrimitiveTexLit(primitive, "glow.tga", ".\\texture\\lit\\", 5, 1), 0);
    EXPECT_EQ(primitive->GetLitTexture()->value, 5);

    std::unique_ptr<lwIFile> file;
    EXPECT_LT(lwGUIDCreateObject(&file, 7), 0);
    ASSERT_EQ(lwGUIDCreateObject(&file, LW_GUID_FILE), 0);
    const uint32_t share = LW_FILE_SHARE_READ, flags = LW_FILE_FLAG_SEQUENTIAL_SCAN;
    EXPECT_LT(file->CreateFile("scripts\\none.lit", LW_GENERIC_READ, share, LW_OPEN_EXISTING, flags), 0);
    // The file exists, but an access other than LW_GENERIC_READ is refused.
    EXPECT_LT(file->CreateFile("scripts\\item.lit", 0x40000000u, share, LW_OPEN_EXISTING, flags), 0);
    // The name differs from the written one in its capitals and its backslashes, and must still
    // find the file.
    ASSERT_EQ(file->CreateFile("Scripts\\Item.lit", LW_GENERIC_READ, share, LW_OPEN_EXISTING, flags), 0);
    char bytes[4] = {};
    uint32_t read = 0;
    // The file has 6 bytes, so reads of 4 return 4 and then 2. The short read also reports
    // success, so a caller has to go by the count: after it only the first two bytes of the buffer
    // are new.
    EXPECT_EQ(file->ReadFile(bytes, 4, &read), 0);
    EXPECT_EQ(read, 4u);
    EXPECT_EQ(file->ReadFile(bytes, 4, &read), 0);
    EXPECT_EQ(read, 2u);
    EXPECT_EQ(std::string(bytes, 2), "ef");
    file->CloseFile();
    EXPECT_LT(file->ReadFile(bytes, 4, &read), 0);
}

TEST_F(Models, SceneObjectsHaveTheirPartsBoxesHelpersAndPick)
{
    VLSceneObject object;
    EXPECT_LT(object.Load("missing.lmo", 3), 0);
    ASSERT_EQ(object.Load("house.lmo", 3), 0);
    EXPECT_EQ(object.GetTypeID(), 3);
    ASSERT_EQ(object.GetPrimitiveNum(), 2);
    // Index and id are different numbers: the part at index 1 has id 3.
    EXPECT_EQ(object.GetPrimitiveID(1), 3);
    ASSERT_NE(object.GetPrimitiveBox(0), nullptr);
    // The roof has no box to hand out here, yet the pick below still hits it, so a null box does
    // not mean that a part cannot be hit.
    EXPECT_EQ(object.GetPrimitiveBox(1), nullptr);
    object.GetMatrixCtrl()->SetPos(D3DXVECTOR3(100, 100, 0));
    D3DXMATRIX roof, chair;
    ASSERT_TRUE(object.GetPrimitiveMatrix(1, &roof));
    EXPECT_NEAR(roof._43, 3.0f, 1e-4f);
    EXPECT_TRUE(object.GetHelperDummy("chair", &chair));
    // The object stands at x = 100 and the chair still reads 1, so helper matrices are relative to
    // the object; a caller who needs the place in the world has to apply the object's matrix.
    EXPECT_NEAR(chair._41, 1.0f, 1e-4f);
    EXPECT_FALSE(object.GetHelperDummy("wall", &chair));

    // Straight down on the house: the roof first, then the floor once the
    // roof is hidden.
    float distance = 0.0f;
    EXPECT_EQ(object.HitTestPrimitive(D3DXVECTOR3(100, 100, 10), D3DXVECTOR3(0, 0, -1), &distance), 0);
    // The ray starts at height 10: 10 - 6.5 = 3.5 is half a metre above the roof's origin at 3,
    // and the 9 measured once the roof is hidden means a hit at height 1.
    EXPECT_NEAR(distance, 6.5f, 1e-4f);
    object.SetPrimitiveShown(1, false);
    EXPECT_EQ(object.HitTestPrimitive(D3DXVECTOR3(100, 100, 10), D3DXVECTOR3(0, 0, -1), &distance), 0);
    EXPECT_NEAR(distance, 9.0f, 1e-4f);
    EXPECT_LT(object.HitTestPrimitive(D3DXVECTOR3(110, 100, 10), D3DXVECTOR3(0, 0, -1), &distance), 0);
    EXPECT_LT(object.PlayDefaultAnimation(), 0) << "the house does not turn";
}

// Registers nothing itself, so a test names the model texts it needs. TearDown has to call the
// base version, which turns the recorder off and ends the app; without that call the screen would
// stay open into the next test.
class ModelDrawing : public ScreenFixture {
protected:
    void TearDown() override
    {
        ClearModelTexts();
        ScreenFixture::TearDown();
    }
};

TEST_F(ModelDrawing, ALabelledBoxIsDrawnAndRecordedAndSeeThroughWaits)
{
    RegisterModelText("0001.lab", kSkeletonText);
    VLCharacter character;
    ASSERT_EQ(character.LoadBone("0001.lab"), 0);
    character.GetMatrixCtrl()->SetPos(D3DXVECTOR3(0, 0, 0));
    g_Render.LookAt(D3DXVECTOR3(0, -8, 3), D3DXVECTOR3(0, 0, 1), 1);
    g_Render.SetCurrentView(1, 0);
    g_Render.GetDevice()->SetRenderState(D3DRS_AMBIENT, 0xff404040);
    g_Render.LightEnable(0, true);
    g_Render.BeginFrame();
    character.Render();
    const VLDrawCall* model = nullptr;
    for (const VLDrawCall& call : g_Render.GetRecorder().GetCalls())
        if (call.kind == VLDrawKind::Model)
            model = &call;
    // The loop keeps the last model call of the frame, or null if the character drew nothing.
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->text, "Walker");
    EXPECT_EQ(model->world.file, "0001.lab");
    // Camera and box share the plane x = 0, so the middle column, 160, has to fall inside the
    // recorded rectangle.
    EXPECT_LT(model->x1, kWidth / 2);
    EXPECT_GT(model->x2, kWidth / 2);
    // The centre is kept as plain numbers because the next BeginFrame starts a new record, and
    // model points into the old one.
    const int cx = (model->x1 + model->x2) / 2, cy = (model->y1 + model->y2) / 2;
    // ScreenPixel gives no alpha, so the background loses its top byte before the comparison:
    // 0xff0a0a7d becomes 0x0a0a7d.
    EXPECT_NE(ScreenPixel(cx, cy), kBackground & 0xffffff);
    // Counts pixels that differ from the background in a strip above the box's top left corner, up
    // to 16 rows high and 48 columns wide, cut off at the screen's edges.
    int lit = 0;
    for (int y = std::max(model->y1 - 16, 0); y < model->y1; ++y)
        for (int x = std::max(model->x1, 0); x < std::min(model->x1 + 48, int(kWidth)); ++x)
            lit += ScreenPixel(x, y) != (kBackground & 0xffffff);
    EXPECT_EQ(lit, 0) << "the name stays in the record, off the screen";

    g_Render.BeginFrame();
    // Below full opacity, Render only puts the box in the queue of see-through objects: the count
    // is 1 and the centre still shows the background. lwUpdateSceneTransparentObject then draws
    // the queue and empties it, so it has to come after the renders of the frame.
    character.SetOpacity(0.5f);
    character.Render();
    EXPECT_EQ(lwGetTransparentObjectCount(), 1u);
    EXPECT_EQ(ScreenPixel(cx, cy), kBackground & 0xffffff);
    lwUpdateSceneTransparentObject();
    EXPECT_EQ(lwGetTransparentObjectCount(), 0u);
    EXPECT_NE(ScreenPixel(cx, cy), kBackground & 0xffffff);
    g_Render.LightEnable(0, false);
}

TEST_F(ModelDrawing, APartThatReachesOutOfTheSkeletonsBoxShowsOverItOneInsideIsNotDrawn)
{
    RegisterModelText("0001.lab", kSkeletonText);
    RegisterModelText("sword.lgo", kSwordText);
    // At 1.4 m wide the band reaches 0.7 m from the middle, past the body's face, which the pick
    // test finds at 0.5 m.
    RegisterModelText("band.lgo", "lgo 1\nshape box\nsize 1.4 1.4 0.4\ncolour ffd02030\noffset 0 0 1.2\nend\n");
    VLCharacter character;
    ASSERT_EQ(character.LoadBone("0001.lab"), 0);
    ASSERT_EQ(character.LoadPart(0, "sword.lgo"), 0);
    ASSERT_EQ(character.LoadPart(5, "band.lgo"), 0);
    character.GetMatrixCtrl()->SetPos(D3DXVECTOR3(0, 0, 0));
    g_Render.LookAt(D3DXVECTOR3(0, -8, 3), D3DXVECTOR3(0, 0, 1), 1);
    g_Render.SetCurrentView(1, 0);
    g_Render.GetDevice()->SetRenderState(D3DRS_AMBIENT, 0xff404040);
    g_Render.LightEnable(0, true);
    const auto drawn = [] {
        std::vector<std::string> files;
        for (const VLDrawCall& call : g_Render.GetRecorder().GetCalls())
            if (call.kind == VLDrawKind::Model)
                files.push_back(call.world.file);
        return files;
    };
    g_Render.BeginFrame();
    character.Render();
    // The sword is loaded in slot 0 and still absent from the record, and the body comes before
    // the part that shows over it.
    EXPECT_EQ(drawn(), (std::vector<std::string>{"0001.lab", "band.lgo"}));
    // The band was drawn last, so it is the record's last call; the reference holds only until the
    // next BeginFrame.
    const VLDrawCall& band = g_Render.GetRecorder().GetCalls().back();
    const int cx = (band.x1 + band.x2) / 2, cy = (band.y1 + band.y2) / 2;
    // The shift binds tighter than the mask, so this compares the red byte with the blue one.
    // Lighting may change the brightness, so no exact colour is expected; the bare background
    // would fail, with red 10 against blue 125.
    EXPECT_GT(ScreenPixel(cx, cy) >> 16 & 0xff, ScreenPixel(cx, cy) & 0xff) << "the band's red over the body";

    g_Render.BeginFrame();
    character.SetOpacity(0.5f);
    character.Render();
    EXPECT_EQ(lwGetTransparentObjectCount(), 2u) << "the band fades with the body";
    // Empties the queue, so that neither entry is left waiting when the character goes out of
    // scope.
    lwUpdateSceneTransparentObject();
    g_Render.LightEnable(0, false);
}

TEST_F(ModelDrawing, ASpriteItemFacesTheScreenWithItsFileAsLabel)
{
    RegisterModelText("mark.lgo", "lgo 1\nshape sprite\nsize 1 1 1\ncolour ffff0000\nend\n");
    VLSceneItem mark;
    ASSERT_EQ(mark.Load("mark.lgo", 0), 0);
    g_Render.LookAt(D3DXVECTOR3(0, -8, 3), D3DXVECTOR3(0, 0, 0), 1);
    g_Render.SetCurrentView(1, 0);
    g_Render.BeginFrame();
    mark.Render();
    const std::vector<VLDrawCall>& calls = g_Render.GetRecorder().GetCalls();
    const auto found = std::find_if(calls.begin(), calls.end(),
                                    [](const VLDrawCall& call) { return call.kind == VLDrawKind::Model; });
    ASSERT_NE(found, calls.end());
    const VLDrawCall& model = *found;
    // The item gives its file name as text, where the character gave the name from its skeleton.
    EXPECT_EQ(model.text, "mark.lgo");
    EXPECT_EQ(model.colour, 0xffff0000u);
    // The sprite's colour reaches the screen unchanged, so an exact match without the alpha byte
    // is possible here.
    EXPECT_EQ(ScreenPixel((model.x1 + model.x2) / 2, (model.y1 + model.y2) / 2), 0xff0000u);
    for (const VLDrawCall& call : calls)
        EXPECT_NE(call.kind, VLDrawKind::Primitive) << "a sprite draws no box";
}

} // namespace

// The selection stage's parts: found by id, hidden through state 0, with
// the other states and the controller plays kept as given.
TEST_F(ModelDrawing, ScenePartsAreFoundByIdHiddenByStateZeroAndKeepTheirPlays)
{
    RegisterModelText("stage.lmo", "lmo 1\npart 0 4 4 0.2 0 0 0 ff806040\npart 47 1 1 0.1 0 0 0.2 ffffe070\nend\n");
    VLSceneObject stage;
    ASSERT_EQ(stage.Load("stage.lmo", 512), 0);
    // FindPrimitive turns an id into an index, and -1 means no such part; GetPrimitive and
    // SetPrimitiveShown take the index.
    ASSERT_EQ(stage.FindPrimitive(47), 1);
    EXPECT_EQ(stage.FindPrimitive(46), -1);
    lwPrimitive* mark = stage.GetPrimitive(1);
    EXPECT_EQ(mark->GetState(0), 1);
    EXPECT_EQ(mark->SetState(4, 0), 0);
    EXPECT_EQ(mark->GetState(4), 0);
    LogCapture log;
    // The logged number shows that kStates is 8, so 0 to 7 are valid. Reading a state outside that
    // range gives 0, the same answer as for a state that was set to 0.
    EXPECT_LT(mark->SetState(lwPrimitive::kStates, 0), 0);
    EXPECT_EQ(mark->GetState(-1), 0);
    EXPECT_TRUE(log.Contains("state 8 does not exist"));

    lwAnimCtrlPlay play;
    play.kind = 3;
    play.playType = 2;
    play.velocity = 0.5f;
    EXPECT_EQ(mark->GetAnimCtrlPlay(3), nullptr);
    // The kind is the key under which a play is kept, so the second call with kind 3 overwrites
    // the first.
    EXPECT_EQ(mark->PlayAnimCtrl(play), 0);
    play.playType = 1;
    EXPECT_EQ(mark->PlayAnimCtrl(play), 0);
    ASSERT_NE(mark->GetAnimCtrlPlay(3), nullptr);
    EXPECT_EQ(mark->GetAnimCtrlPlay(3)->playType, 1) << "a play replaces the earlier one of its kind";

    g_Render.LookAt(D3DXVECTOR3(0, -8, 3), D3DXVECTOR3(0, 0, 0), 1);
    g_Render.SetCurrentView(1, 0);
    // Fog is set before the render because a recorded call carries the device's fog state from the
    // time of drawing.
    g_Render.GetDevice()->SetRenderState(D3DRS_FOGENABLE, 1);
    g_Render.GetDevice()->SetRenderState(D3DRS_FOGCOLOR, 0xFFFF680D);
    // Returns copies, so a result does not depend on the record that the next BeginFrame clears.
    const auto models = [] {
        std::vector<VLDrawCall> found;
        for (const VLDrawCall& call : g_Render.GetRecorder().GetCalls())
            if (call.kind == VLDrawKind::Model)
                found.push_back(call);
        return found;
    };
    g_Render.BeginFrame();
    stage.Render();
    ASSERT_EQ(models().size(), 2u);
    EXPECT_EQ(models()[0].world.fogEnable, 1u);
    EXPECT_EQ(models()[0].world.fogColor, 0xFFFF680Du);
    (void)mark->SetState(lwPrimitive::kStateVisible, 0);
    g_Render.BeginFrame();
    stage.Render();
    EXPECT_EQ(models().size(), 1u);
    EXPECT_FALSE(stage.IsPrimitiveShown(1));
    float distance = 0.0f;
    EXPECT_EQ(stage.HitTestPrimitive(D3DXVECTOR3(0, 0, 5), D3DXVECTOR3(0, 0, -1), &distance), 0);
    // The floor part is 0.2 thick about height 0, so its top is at 0.1 and the ray from 5 travels
    // 4.9. A visible mark, 0.1 thick about 0.2, would have stopped it at 4.75.
    EXPECT_NEAR(distance, 4.9f, 1e-4f) << "the hidden mark is not hit";
    // The device keeps its render states, so fog left on would reach whatever is drawn next.
    g_Render.GetDevice()->SetRenderState(D3DRS_FOGENABLE, 0);
}
