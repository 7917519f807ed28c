// The program's own start path with a world scene of the probe's on the
// sample harbour: the main character in the town, an NPC, a monster and a
// player of another side around it, the minimap made from a control placed
// as the sample minimap form places its picture, and shown. A few frames
// later the screen is saved to the BMP named by the first argument.
//
// Exit codes beyond the shared ones: 7 the minimap was not made or has no
// pack.
#include "MinimapWindowProbe.h"
#include "support/PlaceCharacter.h"
#include "support/ProbeProgram.h"

#include "app/CCameraCtrl.h"
#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "engine/VLRender.h"
#include "gui/core/CCompent.h"
#include "gui/core/CForm.h"
#include "scene/CMinimap.h"
#include "ui/CMiniMapMgr.h"
#include "world/CCharacter.h"

#include <memory>

namespace {

constexpr int kShotFrame = 5;

SceneDesc HarbourDesc()
{
    SceneDesc desc;
    desc.nType = 1;
    desc.strMapName = "harbor";
    desc.nMaxCha = 4;
    // Room for the harbour's objects and effects, which its sections bring.
    desc.nMaxObj = 16;
    desc.nMaxEff = 8;
    return desc;
}

class MinimapProbeScene : public CGameScene {
public:
    MinimapProbeScene() : CGameScene(HarbourDesc()) {}

    void FrameMove(uint32_t tick) override
    {
        CGameScene::FrameMove(tick);
        if (++m_frames == 1)
            _Start();
        if (m_frames == kShotFrame) {
            const CMinimap* minimap = GetMinimap();
            if (!minimap || !minimap->GetPack())
                guitest::EndProbe(7);
            guitest::EndProbe(Vexlor::g_Render.CaptureScreen(guitest::ShotPath()) ? 0 : 6);
        }
    }

private:
    void _Start()
    {
        _AddCha(1, apptest::kNpcX, apptest::kNpcY, CCharacter::kCtrlNPC)->SetNpcType(3);
        _AddCha(2, 21000, 17000, CCharacter::kCtrlMonster);
        _AddCha(3, 22200, 19200, CCharacter::kCtrlPlayer)->SetSideID(2);
        GetMainCha()->SetSideID(1);
        GetMainCha()->SetYaw(135);

        // The GUI owns its objects and deletes them when the program ends.
        auto* form = new GUI::CForm("frmProbeMinimap");
        auto* rect = new GUI::CCompent(*form);
        rect->SetPos(apptest::kRectLeft, apptest::kRectTop);
        rect->SetSize(apptest::kSide, apptest::kSide);
        form->Refresh();
        rect->Refresh();
        g_stMiniMapMgr.SetControls(rect, nullptr);
        OnResetDevice();
        ShowMinimap(1);

        if (CCameraCtrl* camera = g_pGameApp->GetMainCam()) {
            *GetCameraTypeEntry(kCameraLandRotate) = CameraTypeEntry{14, 14, 12, 12, 35, 35, 33, 33, 1};
            const D3DXVECTOR3 at = GetMainCha()->GetPos();
            camera->InitType(kCameraLandRotate, &at);
            g_pGameApp->EnableCameraFollow(true);
        }
    }
    CCharacter* _AddCha(int poolId, int x, int y, int ctrlType)
    {
        return scenetest::PlaceCharacter(*this, poolId, x, y, ctrlType);
    }

    int m_frames = 0;
};

} // namespace

int main(int argc, char** argv)
{
    // The harbour's scene objects find their records in the tables' text form.
    return guitest::ProbeMain(argc, argv, "GixMinimapProbe", [] { g_bBinaryTable = false; }, [] {
        auto scene = std::make_unique<MinimapProbeScene>();
        CGameScene* current = scene.get();
        guitest::StartMainChaScene(std::move(scene));
        current->GetCha(0)->Reset();
        current->GetCha(0)->SetPos(apptest::kMainX, apptest::kMainY);
        current->GetCha(0)->SetValid(true);
        current->SetMainCha(0);
    });
}
