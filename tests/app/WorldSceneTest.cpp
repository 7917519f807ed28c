// The sample harbour drawn by a scene that the application's loop runs:
// headless, and in a real window under a private X server.
#include "support/AppFixture.h"
#include "support/SceneRoad.h"

#include "engine/VLCamera.h"
#include "engine/VLCharacter.h"
#include "engine/VLMap.h"
#include "engine/VLRender.h"
#include "engine/VLSceneItem.h"
#include "support/Pictures.h"

#include <SDL.h>

#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace Vexlor;

namespace {

constexpr int kFrames = 3;
constexpr int kWidth = 480;
constexpr int kHeight = 360;
// Set for the run in a real window: where that run leaves its screenshot.
constexpr const char* kShotVariable = "GIX_HARBOUR_SHOT";

// Tile centres of the harbour: town, south slope of the hill, shallow sea.
const D3DXVECTOR3 kFlat(218.5f, 182.5f, 0.0f);
const D3DXVECTOR3 kSlope(210.5f, 164.5f, 0.0f);
const D3DXVECTOR3 kSea(232.5f, 176.5f, 0.0f);

// What the scene saw in its last frame; the application deletes the scene.
struct HarbourResult {
    bool loaded = false;
    bool modelsLoaded = false;
    bool shot = false;
    int frames = 0;
    std::vector<VLDrawCall> calls;
    std::vector<std::pair<int, int>> pixels;
    std::vector<int> poseEvents;
    float poseFrame = 0.0f;
};

// The walk of the sample skeleton: frames 0..29, steps at 0 and 15.
const lwPoseInfo kWalk{0, 29, {0, 15, 0, 0}, 2};
constexpr int kRightHand = 9;
// Where Deckhand stands: in the town, in front of the camera.
const D3DXVECTOR3 kDeckhand(221.0f, 174.0f, 0.0f);

void RecordPoseEvent(uint32_t kind, uint32_t, uint32_t, void* data)
{
    static_cast<HarbourResult*>(data)->poseEvents.push_back(int(kind));
}

// Shows the harbour around the start point (220, 180) as the world scene
// will: 33 x 33 tiles, seen from over the sea to the south-east.
class HarbourScene : public CGameScene {
public:
    explicit HarbourScene(HarbourResult& result) : CGameScene(SceneDesc{}), out(result)
    {
        out.loaded = map.Load("map/harbor.map", 0);
        map.SetShowSize(33, 33);
        map.SetShowCenter(220.0f, 180.0f);
        camera.m_EyePos = D3DXVECTOR3(234.0f, 152.0f, 20.0f);
        camera.m_RefPos = D3DXVECTOR3(218.0f, 178.0f, 1.0f);
        out.modelsLoaded = deckhand.LoadBone("0000.lab") == 0 && sword.Load("sword01.lgo", 0) == 0 &&
                           deckhand.GetPoseCtrl()->InsertPose(&kWalk, 1) == 0;
        if (!out.modelsLoaded)
            return;
        D3DXVECTOR3 at = kDeckhand;
        at.z = map.GetHeight(at.x, at.y);
        deckhand.GetMatrixCtrl()->SetPos(at);
        deckhand.GetMatrixCtrl()->SetYaw(0.6f);
        deckhand.GetMatrixCtrl()->UpdateYawPitchRoll();
        deckhand.SetPoseKeyFrameProc(RecordPoseEvent, &out);
        deckhand.PlayPose(0, PLAY_LOOP, 0.0f, 1.0f, 0, 0);
        deckhand.AttachItem(&sword, 0, kRightHand, nullptr);
    }

    void FrameMove(uint32_t tick) override
    {
        ++out.frames;
        map.DynamicLoading(tick);
        g_Render.LookAt(camera.m_EyePos, camera.m_RefPos, 1);
        g_Render.SetCurrentView(1, 0);
        deckhand.FrameMove();
        sword.FrameMove();
        out.poseFrame = deckhand.GetPoseCtrl() ? deckhand.GetPoseCtrl()->GetCurFrame() : 0.0f;
        if (out.frames == kFrames)
            g_pGameApp->SetIsRun(false);
    }

    void Render() override
    {
        map.EnableNormalLight(0);
        map.Render();
        map.RenderSea();
        g_Render.LightEnable(0, true);
        deckhand.Render();
        sword.Render();
        g_Render.LightEnable(0, false);
        if (out.frames != kFrames)
            return;
        out.calls = g_Render.GetRecorder().GetCalls();
        out.shot = g_Render.CaptureScreen("harbour.bmp");
        for (const D3DXVECTOR3* p : {&kFlat, &kSlope, &kSea}) {
            const float height = map.GetTile(int(p->x), int(p->y))->IsLand() ? map.GetHeight(p->x, p->y) : 0.0f;
            int x = -1, y = -1;
            g_Render.WorldToScreen(p->x, p->y, height, &x, &y);
            out.pixels.push_back({x, y});
        }
    }

private:
    HarbourResult& out;
    VLMap map;
    VLCamera camera;
    VLCharacter deckhand;
    VLSceneItem sword;
};

// Luminance 0..255, as the eye weighs red, green and blue.
int Brightness(const testsupport::BmpImage& picture, const std::pair<int, int>& at)
{
    const uint32_t c = picture.At(at.first, at.second);
    return int(0.299 * ((c >> 16) & 0xff) + 0.587 * ((c >> 8) & 0xff) + 0.114 * (c & 0xff));
}

const VLDrawCall* FindModel(const std::vector<VLDrawCall>& calls, const std::string& file)
{
    for (const VLDrawCall& call : calls)
        if (call.kind == VLDrawKind::Model && call.world.file == file)
            return &call;
    return nullptr;
}

// Deckhand's box stands in the recorded place, lit in his own colour in the
// screenshot, walking (begun, a step, frame 3 of the walk) with the sword
// in his right hand.
void ExpectDeckhandWalkingWithHisSword(const HarbourResult& result, const testsupport::BmpImage& picture)
{
    ASSERT_TRUE(result.modelsLoaded);
    const VLDrawCall* deckhand = FindModel(result.calls, "0000.lab");
    const VLDrawCall* sword = FindModel(result.calls, "sword01.lgo");
    ASSERT_NE(deckhand, nullptr);
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(deckhand->text, "Deckhand");
    EXPECT_NEAR(deckhand->world.from[0], kDeckhand.x, 1e-3f);
    EXPECT_EQ(result.poseEvents, (std::vector<int>{POSE_EVENT_BEGIN, POSE_EVENT_KEY}));
    EXPECT_FLOAT_EQ(result.poseFrame, float(kFrames));
    // The sword hangs within reach of the body's box.
    EXPECT_LT(std::abs((sword->x1 + sword->x2) / 2 - (deckhand->x1 + deckhand->x2) / 2), (deckhand->x2 - deckhand->x1) * 2);

    const int x = (deckhand->x1 + deckhand->x2) / 2, y = (deckhand->y1 + 2 * deckhand->y2) / 3;
    ASSERT_GE(x, 0);
    ASSERT_LT(x, kWidth);
    ASSERT_GE(y, 0);
    ASSERT_LT(y, kHeight);
    const uint32_t shown = picture.At(x, y), colour = deckhand->colour;
    // White light scales the three channels alike.
    const double r = ((shown >> 16) & 0xff) / double((colour >> 16) & 0xff);
    const double g = ((shown >> 8) & 0xff) / double((colour >> 8) & 0xff);
    const double b = (shown & 0xff) / double(colour & 0xff);
    EXPECT_GT(r, 0.2);
    EXPECT_NEAR(r, g, 0.05);
    EXPECT_NEAR(r, b, 0.05);
}

class WorldScene : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        fs::create_directories("map");
        fs::copy_file(fs::path(GIX_SOURCE_DIR) / "gamedata/map/harbor.map", "map/harbor.map");
        fs::copy(fs::path(GIX_SOURCE_DIR) / "gamedata/model", "model");
    }
};

} // namespace

TEST_F(WorldScene, TheLoopDrawsTheHarbourLandBrighterThanSeaAndSlopesUnlikeFlatGround)
{
    CGameApp app;
    g_pGameApp = &app;
    ASSERT_TRUE(app.Init(nullptr, "Gix", kWidth, kHeight, 32, 0));
    HarbourResult result;
    apptest::EnterScene(std::make_unique<HarbourScene>(result));
    g_Render.GetRecorder().Enable(true);
    EXPECT_EQ(app.MainLoop(), 0);
    g_Render.GetRecorder().Enable(false);
    char driver[32] = {};
    SDL_VideoDriverName(driver, sizeof(driver));
    const std::string videoDriver = driver;
    app.End();
    g_pGameApp = nullptr;

    ASSERT_TRUE(result.loaded);
    ASSERT_EQ(result.frames, kFrames);
    std::set<std::pair<int, int>> tiles;
    for (const VLDrawCall& call : result.calls)
        if (call.kind == VLDrawKind::Tile)
            tiles.insert({call.x1, call.y1});
    EXPECT_EQ(tiles.size(), 33u * 33u);
    EXPECT_EQ(*tiles.begin(), std::make_pair(204, 164));
    EXPECT_EQ(*tiles.rbegin(), std::make_pair(236, 196));

    ASSERT_TRUE(result.shot);
    const testsupport::BmpImage picture("harbour.bmp");
    ASSERT_TRUE(picture.IsLoaded());
    ASSERT_EQ(result.pixels.size(), 3u);
    for (const auto& [x, y] : result.pixels) {
        ASSERT_GE(x, 0);
        ASSERT_GE(y, 0);
        ASSERT_LT(x, kWidth);
        ASSERT_LT(y, kHeight);
    }
    ExpectDeckhandWalkingWithHisSword(result, picture);

    const int flat = Brightness(picture, result.pixels[0]);
    const int slope = Brightness(picture, result.pixels[1]);
    const int sea = Brightness(picture, result.pixels[2]);
    EXPECT_GT(flat, sea + 15) << "land is brighter than the sea";
    EXPECT_GT(slope, flat + 15) << "the slope towards the light is lit brighter than flat ground";

    if (const char* copy = std::getenv(kShotVariable)) {
        EXPECT_NE(videoDriver, "dummy") << "the run for the real window had no display";
        fs::copy_file("harbour.bmp", copy, fs::copy_options::overwrite_existing);
    }
}

// The same run in a real window: this test binary runs the test above again
// on a private X server and finds the harbour in that window's screenshot.
TEST_F(WorldScene, TheHarbourShowsInARealWindow)
{
    const std::string shot = (fs::current_path() / "window.bmp").string();
    int code = -1;
    RunTestInRealWindow("WorldScene.TheLoopDrawsTheHarbourLandBrighterThanSeaAndSlopesUnlikeFlatGround",
                        kShotVariable, shot, code);
    if (IsSkipped() || HasFailure())
        return;
    ASSERT_EQ(code, 0);
    const testsupport::BmpImage window(shot.c_str());
    ASSERT_TRUE(window.IsLoaded());
    std::set<uint32_t> colours;
    for (int y = 0; y < kHeight; y += 8)
        for (int x = 0; x < kWidth; x += 8)
            colours.insert(window.At(x, y));
    EXPECT_GT(colours.size(), 8u) << "land, slopes and water of several colours";
}
