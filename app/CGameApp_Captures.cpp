// The application's developer services: the scene objects' model files,
// the log viewer, and the two captures for artists (a photo of every
// character type, and the minimap tiles of a map).
#include "app/CGameApp.h"

#include "base/LG.h"
#include "base/StringSet.h"
#include "base/Utils.h"
#include "engine/CVLResManger.h"
#include "engine/VLMap.h"
#include "engine/VLPicture.h"
#include "engine/VLRender.h"
#include "engine/VLTile.h"
#include "platform/MessageBox.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "scene/CGameScene.h"
#include "tables/CChaRecordSet.h"
#include "tables/CSceneObjSet.h"
#include "world/CCharacter.h"

#include <cstdio>
#include <string>

namespace {

// The last character type to be photographed, itself included.
constexpr int kLastPhotoType = 670;
constexpr float kPhotoInterval = 1.0f;
constexpr int kPhotoPose = 1;
constexpr uint32_t kPhotoPoseType = 6;
constexpr int kPhotoFrameRate = 30;
constexpr int kPhotoYaw = 180;
const char* const kPhotoFolder = "screenshot/cha";

constexpr float kShotInterval = 0.5f;
constexpr float kShotTile = 40.0f;  // metres of map a minimap tile shows
// Half a tile, so that looking this far to both sides of a tile's centre covers exactly its 40
// metres.
constexpr int kShotReach = 20;      // metres looked at round the cursor
constexpr int kShotShowSize = 45;
constexpr float kShotEyeHeight = 40.0f;
constexpr float kShotFar = 500.0f;
constexpr int kShotPixels = 256;
constexpr int kTextShotDone = 74;

// A log name names one file of the log folder: no folder part, no way up.
bool IsPlainLogName(const char* name)
{
    // A null name becomes an empty text and is refused like one. Two dots in a row are refused
    // anywhere in the name, so "a..b" fails as well.
    const std::string text = name ? name : "";
    return !text.empty() && text.find_first_of("/\\") == std::string::npos && text.find("..") == std::string::npos;
}

void LookAt(const D3DXVECTOR3& eye, const D3DXVECTOR3& target)
{
    Vexlor::g_Render.LookAt(eye, target, 1);
    Vexlor::g_Render.SetCurrentView(1, 0);
}

// Whether a tile within reach of (x, y) metres holds more than the default.
bool HasTerrainAround(Vexlor::VLMap& map, int x, int y)
{
    // The upper bounds are left out: round a centre of 20 the tiles 0 to 39 are looked at, and the
    // neighbouring minimap tile isn't touched. A tile that isn't there counts as empty.
    for (int ty = y - kShotReach; ty < y + kShotReach; ++ty)
        for (int tx = x - kShotReach; tx < x + kShotReach; ++tx)
            if (const Vexlor::VLTile* tile = map.GetTile(tx, ty); tile && !tile->IsDefault())
                return true;
    return false;
}

} // namespace

void CGameApp::RegisterModelFiles(Vexlor::CVLResManger* resMgr)
{
    CSceneObjSet* objects = CSceneObjSet::I();
    if (!resMgr || !objects)
        return;
    const char* folder = resMgr->GetPath(Vexlor::CVLResManger::kPathModel);
    for (int id = objects->GetIDStart(); id < objects->GetIDStart() + objects->GetIDCnt(); ++id) {
        const CSceneObjInfo* info = GetSceneObjInfo(id);
        if (!info)
            continue;
        // Folder and file name are joined as they are, so the folder must bring its own trailing
        // separator.
        const std::string path = std::string(folder) + info->szDataName;
        if (resMgr->RegisterModelFile(info->nID, path.c_str()) < 0)
            LG("init", "msgcannot find model file: %s\n", path.c_str());
    }
}

// Returns whether the log exists, and with open set also shows it in the viewer. A viewer that
// fails to start is logged but still gives true, because the result speaks of the file.
bool CGameApp::OpenLogFile(const char* name, bool open)
{
    if (!IsPlainLogName(name)) {
        LG("error", "OpenLogFile: [%s] is not a file name of the log folder; nothing opened\n", name ? name : "");
        return false;
    }
    const std::string path = LG_GetDir() + "/" + name + ".log";
    if (!platform::PathExists(path))
        return false;
    if (open && !platform::StartProgram("notepad", {platform::ResolvePath(path)}))
        LG("error", "OpenLogFile: no log viewer started for %s\n", path.c_str());
    return true;
}

// One step of the photo batch, which adds up frame time and takes a picture when more than the
// interval has passed. In the frames between, the scene is drawn from the main character's place
// with that character hidden. The batch ends after the last type, or at once without a scene or
// main character.
void CGameApp::CaptureChaPhotos()
{
    CGameScene* scene = GetCurScene();
    CCharacter* main = CGameScene::GetMainCha();
    if (!scene || !main) {
        m_bChaPhotoBatch = 0;
        return;
    }
    m_fPhotoTime += Vexlor::ResMgr.GetDailTime();
    const D3DXVECTOR3& home = main->GetPos();
    D3DXVECTOR3 eye = home + D3DXVECTOR3(0.0f, 10.0f, 3.5f);
    D3DXVECTOR3 target = home + D3DXVECTOR3(0.0f, 0.0f, 1.5f);
    CCharacter* model = nullptr;
    if (m_fPhotoTime > kPhotoInterval) {
        m_fPhotoTime = 0.0f;
        model = scene->AddCharacter(m_nPhotoType);
        if (!model) {
            // A type that can't be created is skipped. The clock is already back at zero, so the
            // next type waits a full interval. The end of the batch has to be checked here too, as
            // this path returns before the check at the bottom.
            if (++m_nPhotoType > kLastPhotoType) {
                m_bChaPhotoBatch = 0;
                main->SetHide(false);
            }
            return;
        }
        model->PlayPose(kPhotoPose, kPhotoPoseType, -1, kPhotoFrameRate, false);
        model->SetYaw(kPhotoYaw);
        model->SetPos(main->GetCurX(), main->GetCurY());
        // The model was created in this very frame, so it is moved on once to take up its pose and
        // place before it is drawn.
        model->FrameMove(GetCurTick());
        eye = model->GetPos() + D3DXVECTOR3(0.0f, 12.0f, 3.5f);
        target = model->GetPos() + D3DXVECTOR3(0.0f, 0.0f, 1.5f);
    }
    // Hidden so as not to stand in the picture, since the model is placed on the same spot.
    // Whichever path finishes the last type shows the character again.
    main->SetHide(true);
    LookAt(eye, target);
    scene->Render();
    if (model) {
        MakeDirPath(kPhotoFolder);
        // The record is looked up by the type just drawn, so the number may be raised only after
        // the file is named.
        const CChaRecord* record = GetChaRecordInfo(m_nPhotoType);
        char file[128];
        std::snprintf(file, sizeof(file), "%s/%s.bmp", kPhotoFolder, record ? record->szName : "");
        Vexlor::g_Render.CaptureScreen(file);
        model->SetValid(false);
        ++m_nPhotoType;
    }
    if (m_nPhotoType > kLastPhotoType) {
        m_bChaPhotoBatch = 0;
        main->SetHide(false);
    }
}

void CGameApp::SetMinimapShotArea(int x, int y, int columns, int rows)
{
    // Whole-number division snaps the start to the 40-metre grid and 20 moves it to the tile's
    // centre: x = 130 gives 3 * 40 + 20 = 140. With 3 columns the end is then 140 + 120 = 260.
    m_ShotCursor.fStartX = static_cast<float>(x / 40 * 40 + 20);
    m_ShotCursor.fStartY = static_cast<float>(y / 40 * 40 + 20);
    m_ShotCursor.fEndX = m_ShotCursor.fStartX + static_cast<float>(columns) * kShotTile;
    m_ShotCursor.fEndY = m_ShotCursor.fStartY + static_cast<float>(rows) * kShotTile;
    m_ShotCursor.fCurX = m_ShotCursor.fStartX;
    m_ShotCursor.fCurY = m_ShotCursor.fStartY;
}

// Works in two alternating steps. Phase 1 moves the main character and camera to the cursor's tile
// and restarts the clock; after the interval the other phase moves the cursor on and photographs
// the tile where the character stands. Returns 1 when a picture was written and scaled, otherwise
// 0.
int CGameApp::CaptureMinimapTile(Vexlor::VLMap* map)
{
    m_fShotTime += Vexlor::ResMgr.GetDailTime();
    CCharacter* main = CGameScene::GetMainCha();
    CGameScene* scene = GetCurScene();
    if (!main || !map || !scene || m_fShotTime <= kShotInterval)
        return 0;
    MinimapShotCursor& c = m_ShotCursor;
    const auto placeAt = [&](float x, float y) {
        map->SetShowSize(kShotShowSize, kShotShowSize);
        // The cursor counts in metres, while SetPos takes centimetres.
        main->SetPos(static_cast<int>(x * 100.0f), static_cast<int>(y * 100.0f));
        ResetCamera(main->GetPos(), true);
    };
    if (m_btShotPhase == 1) {
        placeAt(c.fCurX, c.fCurY);
        m_btShotPhase = 0;
        m_fShotTime = 0.0f;
        return 0;
    }
    // Must be asked before the cursor moves on below, as it concerns the tile where the main
    // character still stands.
    const bool worthShot = HasTerrainAround(*map, static_cast<int>(c.fCurX), static_cast<int>(c.fCurY));
    m_btShotPhase = 1;
    if (static_cast<int>(c.fCurX / kShotTile) >= static_cast<int>(c.fEndX / kShotTile)) {
        c.fCurX = c.fStartX;
        c.fCurY += kShotTile;
        if (static_cast<int>(c.fCurY / kShotTile) >= static_cast<int>(c.fEndY / kShotTile)) {
            platform::MessageBox(Text(kTextShotDone), "INFO", platform::MB_OK);
            c.fCurX = c.fStartX;
            c.fCurY = c.fStartY;
            placeAt(c.fCurX, c.fCurY);
            EnableSprintSmMap(0);
            return 0;
        }
    } else {
        c.fCurX += kShotTile;
    }
    if (!worthShot)
        return 0;

    // Read from the character and not from the cursor, which already points at the next tile.
    const float x = main->GetPos().x, y = main->GetPos().y;
    // The tile is seen straight from above; the camera's view comes back
    // for the rest of the frame.
    IDirect3DDevice8* device = Vexlor::g_Render.GetDevice();
    D3DXMATRIX cameraView, cameraProjection;
    device->GetTransform(D3DTS_VIEW, &cameraView);
    device->GetTransform(D3DTS_PROJECTION, &cameraProjection);
    D3DXMATRIX projection;
    // A parallel projection as wide and high as one tile, so neighbouring pictures meet without
    // perspective. From an eye height of 40, the depth of 500 takes in heights from 40 down to
    // -460.
    D3DXMatrixOrthoLH(&projection, kShotTile, kShotTile, 0.0f, kShotFar);
    Vexlor::g_Render.SetTransformProj(projection);
    D3DXMATRIX view;
    // Looking along z, the up vector can't be z as well or the view matrix would have no defined
    // sideways axis; with -y as up, smaller y lies at the top of the picture.
    const D3DXVECTOR3 eye(x, y, kShotEyeHeight), at(x, y, 0.0f), up(0.0f, -1.0f, 0.0f);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    Vexlor::g_Render.SetTransformView(view);
    map->SetShowCenter(x, y);
    map->SetShowSize(kShotShowSize, kShotShowSize);
    scene->RenderMapShot();
    Vexlor::g_Render.SetTransformView(cameraView);
    Vexlor::g_Render.SetTransformProj(cameraProjection);
    const std::string folder = "texture/minimap/" + scene->GetTerrainName();
    MakeDirPath(folder.c_str());
    char file[256];
    // The file is named by tile number: a centre at x = 140 gives 140 / 40 = 3.5, cut to 3.
    std::snprintf(file, sizeof(file), "%s/sm_%d_%d.bmp", folder.c_str(), static_cast<int>(x / kShotTile),
                  static_cast<int>(y / kShotTile));
    if (!Vexlor::g_Render.CaptureScreen(file) || !Vexlor::ScalePictureFile(file, kShotPixels, kShotPixels))
        return 0;
    return 1;
}
