/*
 * A single character model is loaded by type and drawn through its own camera into a rectangle of
 * the screen. Init creates the model and has to come before any load; UpdateLook compares the new
 * look with the kept one and passes a changed type to LoadCha, which builds the model, starts its
 * pose and places the camera. Render then uses the viewport, position and matrices those steps
 * left behind.
 */
#include "scene/CChaModelView.h"

#include "engine/VLDevice.h"
#include "engine/VLRender.h"
#include "scene/SceneScriptFunctions.h"
#include "tables/CChaRecordSet.h"
#include "world/CCharacterModel.h"

#include <cmath>

namespace {

constexpr float kDegreesToRadians = 0.01745329f;
constexpr float kPreviewFov = 0.3769911f;
constexpr int kPreviewYaw = 180;

void LookAtOrigin(D3DXMATRIX* view, const D3DXVECTOR3& eye)
{
    const D3DXVECTOR3 origin(0.0f, 0.0f, 0.0f);
    const D3DXVECTOR3 up(0.0f, 0.0f, 1.0f);
    D3DXMatrixLookAtLH(view, &eye, &origin, &up);
}

// The item a look shows in part 0: part entry 0's, or the hair without one.
int TrackedItem(const stCompactLook& look)
{
    return look.SLink[0].sItemID != 0 ? look.SLink[0].sItemID : look.sHairID;
}

} // namespace

CChaModelView::CChaModelView()
{
    LookAtOrigin(&m_matView, D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    D3DXMatrixPerspectiveFovLH(&m_matProj, kPreviewFov, 1.0f, 1.0f, 1000.0f);
}

CChaModelView::~CChaModelView() = default;

void CChaModelView::Init(int left, int top, int right, int bottom)
{
    // The sizes are unsigned, so right and bottom must not be smaller than left and top.
    m_Viewport.X = static_cast<uint32_t>(left);
    m_Viewport.Y = static_cast<uint32_t>(top);
    m_Viewport.Width = static_cast<uint32_t>(right - left);
    m_Viewport.Height = static_cast<uint32_t>(bottom - top);
    m_Viewport.MinZ = 0.0f;
    m_Viewport.MaxZ = 1.0f;
    m_pModel = std::make_unique<CCharacterModel>();
}

void CChaModelView::UpdateLook(const stCompactLook& look)
{
    if (m_pModel) {
        // The type goes first: LoadCha destroys the model's old content before loading, so a part
        // has to be put in after it.
        if (look.sTypeID != m_Look.sTypeID)
            LoadCha(look.sTypeID);
        const int item = TrackedItem(look);
        if (item != TrackedItem(m_Look))
            m_pModel->LoadPart(0, item);
    }
    m_Look = look;
}

void CChaModelView::LoadCha(int typeId)
{
    const CChaRecord* record = GetChaRecordInfo(typeId);
    if (!m_pModel || !record)
        return;
    m_pModel->Destroy();
    if (!_LoadModel(*record) || !m_pModel->LoadPose(record->sPoseTableID))
        return;
    // Assigned rather than added, so the last type's offset does not linger. _PlaceCamera then
    // adds its height: a fCol29 of 0.5 and a height of 0.2 leave z at -0.3.
    m_vPos.z = -record->fCol29;
    m_pModel->PlayPose(1, Vexlor::PLAY_LOOP, -1, 32, 1, 5);
    _PlaceCamera(typeId);
    m_bLoaded = 1;
}

bool CChaModelView::_LoadModel(const CChaRecord& record)
{
    switch (record.chType) {
    case CChaRecord::kModelBody:
        return m_pModel->LoadCha(record.chType, record.sBoneID, record.sPart);
    case CChaRecord::kModelShip:
        return m_pModel->LoadShipByItem(record.chType, record.sBoneID, record.sPart);
    case CChaRecord::kModelObject: {
        const int16_t ids[5] = {record.sPart[0], record.sPart[1], record.sPart[2], record.sPart[3], 0};
        return m_pModel->LoadObjByItem(record.chType, ids);
    }
    default:
        return m_pModel->LoadBoneFiles(SkeletonModelFiles(record));
    }
}

// The eye turned about the model by the type's angle at its distance, a
// little above the ground; the model raised by the type's height. A type
// outside the table (the server's id) uses an all-zero entry.
void CChaModelView::_PlaceCamera(int typeId)
{
    static const ChaClientAttr kNone;
    const ChaClientAttr* attr = GetChaClientAttr(typeId);
    if (!attr)
        attr = &kNone;
    const float angle = static_cast<float>(attr->sAngle) * kDegreesToRadians;
    // An angle of 0 puts the eye on the positive Y axis, and 90 degrees puts it on the negative X
    // axis, at the same distance.
    D3DXVECTOR3 eye(-std::sin(angle) * attr->fDistance, std::cos(angle) * attr->fDistance, kEyeHeight);
    m_vPos.z += attr->fHeight;
    LookAtOrigin(&m_matView, eye);
    D3DXMatrixPerspectiveFovLH(&m_matProj, kPreviewFov, 1.0f, 1.0f, 1000.0f);
}

void CChaModelView::Render()
{
    if (!m_pModel)
        return;
    Vexlor::VLRender& render = Vexlor::g_Render;
    IDirect3DDevice8* device = render.GetDevice();
    D3DVIEWPORT8 saved;
    device->GetViewport(&saved);
    // The depth range is taken from the viewport in use, so the preview keeps to the range of the
    // surrounding drawing.
    m_Viewport.MinZ = saved.MinZ;
    m_Viewport.MaxZ = saved.MaxZ;
    device->SetViewport(&m_Viewport);
    // Clear works within the current viewport, so it must follow SetViewport. Only depth is reset:
    // the picture behind the model stays, and earlier depth values cannot hide the model.
    device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    render.SetTransformProj(m_matProj);
    render.SetTransformView(m_matView);
    m_pModel->GetMatrixCtrl()->SetPos(m_vPos);
    m_pModel->SetUIYaw(kPreviewYaw);
    m_pModel->RenderForPreview();
    device->SetViewport(&saved);
}
