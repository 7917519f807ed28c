/*
 * Draws the model in the world, in a GUI control and in a preview, and keeps its colours, culling
 * test and optional spin. In the world, FrameMove advances the animation and then lets a bound
 * marker turn the matrix, and Render skips a culled model. The GUI and preview paths call the base
 * class directly, set the matrix and device states themselves, draw the queued transparent parts
 * at once and finish by selecting view 1 again.
 */
#include "world/CCharacterModel.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "engine/VLRender.h"
#include "platform/MessageBox.h"
#include "scene/CRenderStateSet.h"
#include "tables/CChaRecordSet.h"

#include <cmath>

// The spinning marker model: while bound, the model it drives turns with
// the marker's default animation.
class CCharacterModel::RotAnim {
public:
    bool Load()
    {
        if (m_Item.Load("rot.lgo", 0) < 0)
            return false;
        m_Item.PlayDefaultAnimation();
        return true;
    }
    void Bind(CCharacterModel* model)
    {
        m_pModel = model;
        if (model)
            m_Item.PlayObjImpPose(0, 0, Vexlor::PLAY_LOOP, 0.0f, 1.0f);
    }
    bool IsBound() const { return m_pModel != nullptr; }
    // Needs a bound model, which the owner checks through IsBound. The matrix is first refreshed
    // from the model's angles, then the spin is multiplied in on the left; with D3DX row vectors
    // the spin acts first, so the model turns about its own origin and not about the world's.
    void FrameMove()
    {
        m_Item.FrameMove();
        Vexlor::lwMatrixCtrl* matrix = m_pModel->GetMatrixCtrl();
        matrix->UpdateYawPitchRoll();
        D3DXMATRIX spin, turned;
        m_Item.GetAnimMatrix(&spin);
        D3DXMatrixMultiply(&turned, &spin, matrix->GetMatrix());
        matrix->SetMatrix(turned);
    }

private:
    Vexlor::VLSceneItem m_Item;
    CCharacterModel* m_pModel = nullptr;
};

namespace {

// Distance from the eye along the pick ray at which a GUI model is placed.
constexpr float kUIDistance = 2.0f;

float ByteToUnit(uint8_t value) { return static_cast<float>(value) / 255.0f; }

// The transparent parts the model's drawing queued, in the application's
// transparent states.
void RenderTransparentParts()
{
    CRenderStateSet* states = g_pGameApp ? g_pGameApp->GetRenderStateSet() : nullptr;
    if (states)
        states->BeginTransparent();
    // Runs right after the model is drawn, so its queued parts appear while the same view is still
    // selected.
    Vexlor::lwUpdateSceneTransparentObject();
    if (states)
        states->EndTransparent();
}

// A sphere is outside once it lies wholly behind one plane: with radius 5, a signed distance of -4
// keeps it and -6 rejects it. This relies on unit plane normals that point into the view. A sphere
// near a corner may pass although it is not visible, which costs only a draw.
bool SphereOutside(const Vexlor::VLCullInfo& view, const D3DXVECTOR3& centre, float radius)
{
    for (const D3DXPLANE& plane : view.planes)
        if (D3DXPlaneDotCoord(&plane, &centre) < -radius)
            return true;
    return false;
}

} // namespace

CCharacterModel::CCharacterModel()
{
    m_Material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    m_Material.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
}

// Defined here because the header only declares RotAnim, and unique_ptr needs the complete type to
// delete it.
CCharacterModel::~CCharacterModel() { m_pRotAnim.reset(); }

void CCharacterModel::_ApplyMaterial() { SetMaterial(m_Material.Ambient); }

void CCharacterModel::SetAmbient(uint8_t r, uint8_t g, uint8_t b)
{
    m_Material.Ambient = {ByteToUnit(r), ByteToUnit(g), ByteToUnit(b), 1.0f};
    _ApplyMaterial();
}

void CCharacterModel::SetColor(uint8_t r, uint8_t g, uint8_t b)
{
    SetAmbient(r, g, b);
    m_btHighlight[0] = r;
    m_btHighlight[1] = g;
    m_btHighlight[2] = b;
    m_bHighlightThisFrame = true;
}

void CCharacterModel::GetColor(uint8_t* r, uint8_t* g, uint8_t* b) const
{
    *r = m_btHighlight[0];
    *g = m_btHighlight[1];
    *b = m_btHighlight[2];
}

void CCharacterModel::SetUIColor(uint8_t r, uint8_t g, uint8_t b)
{
    m_btUIColor[0] = r;
    m_btUIColor[1] = g;
    m_btUIColor[2] = b;
}

void CCharacterModel::SetOpaque(float opacity)
{
    // Written as a negated range test so that NaN, which fails both comparisons, is reported too.
    if (!(opacity >= 0.0f && opacity <= 1.0f))
        platform::MessageBox("msgSetOpaque Error", "error", platform::MB_OK);
    SetOpacity(opacity);
}

// The marker is loaded on first use and then kept; switching off merely unbinds it. After a failed
// load the pointer stays null, so the next switch-on tries again.
bool CCharacterModel::SetRotAnim(bool on)
{
    if (on && !m_pRotAnim) {
        auto rot = std::make_unique<RotAnim>();
        if (rot->Load())
            m_pRotAnim = std::move(rot);
        else
            LG("error", "rotation marker rot.lgo does not load; the model does not spin\n");
    }
    if (m_pRotAnim)
        m_pRotAnim->Bind(on ? this : nullptr);
    m_bRotAnimOn = on;
    return true;
}

// The marker comes after the base class, because it rewrites the matrix as the last step of the
// frame.
void CCharacterModel::FrameMove()
{
    VLCharacter::FrameMove();
    if (m_pRotAnim && m_pRotAnim->IsBound())
        m_pRotAnim->FrameMove();
}

void CCharacterModel::Render()
{
    // A culled model returns before the highlight flag is cleared, so the flag lasts until a call
    // that really draws.
    if (IsCulled())
        return;
    VLCharacter::Render();
    m_bHighlightThisFrame = false;
}

bool CCharacterModel::IsCulled()
{
    const CChaRecord* record = GetChaRecordInfo(m_nTypeValue);
    // Without a record there is no height or kind to test by, so the model counts as visible.
    if (!record)
        return false;
    const Vexlor::VLCullInfo& view = Vexlor::g_Render.GetCullInfo();
    switch (record->chType) {
    case CChaRecord::kModelBody:
    case CChaRecord::kModelSkeleton: {
        // The sphere stands on the model's position: height 2.4 gives radius 1.2 with the centre
        // 1.2 above it. Heights below 1 use radius 5 instead, so that a missing or tiny height
        // does not cull the model too early.
        const float radius = record->fHeight < 1.0f ? 5.0f : record->fHeight / 2.0f;
        D3DXVECTOR3 centre = GetMatrixCtrl()->GetPos();
        centre.z += radius;
        return SphereOutside(view, centre, radius);
    }
    case CChaRecord::kModelShip:
    case CChaRecord::kModelObject:
        for (int part = 0; part < kParts; ++part)
            if (_PartOutsideView(part))
                return true;
        return false;
    default:
        return false;
    }
}

// Wraps the part's box in a sphere, which stays valid however the model is turned. A box of 2 by 4
// by 4 has half sides 1, 2 and 2, so the radius is 3. A part without a primitive never counts as
// outside.
bool CCharacterModel::_PartOutsideView(int part)
{
    Vexlor::lwPrimitive* primitive = GetPrimitive(part);
    if (!primitive)
        return false;
    D3DXVECTOR3 boxMin, boxMax;
    primitive->GetBox(&boxMin, &boxMax);
    const D3DXVECTOR3 centre = (boxMin + boxMax) * 0.5f;
    D3DXVECTOR3 worldCentre;
    D3DXVec3TransformCoord(&worldCentre, &centre, GetMatrixCtrl()->GetMatrix());
    const D3DXVECTOR3 half = (boxMax - boxMin) * 0.5f;
    return SphereOutside(Vexlor::g_Render.GetCullInfo(), worldCentre, D3DXVec3Length(&half));
}

void CCharacterModel::RenderForUI(int x, int y)
{
    Vexlor::VLRender& render = Vexlor::g_Render;
    // The GUI view has to be selected before the pick ray and the eye are read, since both are
    // used to place the model in it.
    render.SetCurrentView(3, 0);
    D3DXVECTOR3 origin, direction;
    render.GetPickRayVector(x, y, &origin, &direction);
    // Unit length makes the distance below exact for any screen point.
    D3DXVec3Normalize(&direction, &direction);
    const Vexlor::VLVector3& eye = render.GetEye();
    const D3DXVECTOR3 place = D3DXVECTOR3(eye.x, eye.y, eye.z) + direction * kUIDistance;

    // The engine's angles: roll about the model's y axis first, then yaw
    // about the vertical z axis, so a ship turns on the water and tilts
    // along its length.
    D3DXMATRIX roll, yaw, turn, scale, world;
    D3DXMatrixRotationY(&roll, D3DXToRadian(static_cast<float>(m_nUIRoll)));
    D3DXMatrixRotationZ(&yaw, D3DXToRadian(static_cast<float>(m_nUIYaw)));
    D3DXMatrixMultiply(&turn, &roll, &yaw);
    // The scale is a divisor: the default 20 draws the model at 0.05 of its size. Zero would
    // divide by zero and falls back to full size.
    const float shrink = m_fUIScale != 0.0f ? 1.0f / m_fUIScale : 1.0f;
    D3DXMatrixScaling(&scale, shrink, shrink, shrink);
    D3DXMatrixMultiply(&world, &turn, &scale);
    // The position is written after the scaling, so it is not shrunk along with the model.
    world._41 = place.x;
    world._42 = place.y;
    world._43 = place.z;
    GetMatrixCtrl()->SetMatrix(world);

    IDirect3DDevice8* device = render.GetDevice();
    render.SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    render.SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    uint32_t ambient = 0, lighting = 0;
    // Ambient and lighting are read from the device so that they can be put back after drawing;
    // with lighting off, the GUI model does not depend on the scene's lights.
    device->GetRenderState(D3DRS_AMBIENT, &ambient);
    device->GetRenderState(D3DRS_LIGHTING, &lighting);
    render.SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
    render.SetRenderState(D3DRS_LIGHTING, 0);
    SetMaterial(D3DCOLORVALUE{ByteToUnit(m_btUIColor[0]), ByteToUnit(m_btUIColor[1]), ByteToUnit(m_btUIColor[2]),
                              1.0f});

    // Base class calls on purpose: this class's FrameMove could let the spin marker replace the
    // matrix just set, and its Render would cull by the world position and clear the highlight
    // flag.
    VLCharacter::FrameMove();
    VLCharacter::Render();
    RenderTransparentParts();

    render.SetRenderState(D3DRS_AMBIENT, ambient);
    render.SetRenderState(D3DRS_LIGHTING, lighting);
    render.SetCurrentView(1, 0);
}

void CCharacterModel::RenderForPreview()
{
    Vexlor::lwMatrixCtrl* matrix = GetMatrixCtrl();
    // Only the yaw of the GUI settings is used here; roll and scale do not apply, and the position
    // stays the model's own.
    matrix->SetYaw(D3DXToRadian(static_cast<float>(m_nUIYaw)));
    matrix->UpdateYawPitchRoll();
    _SetUpForPreview();
    VLCharacter::FrameMove();
    VLCharacter::Render();
    RenderTransparentParts();
    Vexlor::g_Render.SetCurrentView(1, 0);
}

void CCharacterModel::_SetUpForPreview()
{
    // Depth test and writes on, alpha test and blending off: the opaque parts draw the same
    // whatever was drawn before. These states are not restored afterwards.
    static constexpr struct {
        uint32_t state;
        uint32_t value;
    } kStates[] = {{D3DRS_ZENABLE, 1},          {D3DRS_ZWRITEENABLE, 1},      {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
                   {D3DRS_ALPHATESTENABLE, 0}, {D3DRS_ALPHABLENDENABLE, 0}};
    static constexpr struct {
        uint32_t type;
        // Stage 0 multiplies the texture colour by the diffuse colour.
        uint32_t value;
    } kStage0[] = {{D3DTSS_COLOROP, D3DTOP_MODULATE}, {D3DTSS_COLORARG1, D3DTA_TEXTURE}, {D3DTSS_COLORARG2, D3DTA_DIFFUSE}};
    Vexlor::VLRender& render = Vexlor::g_Render;
    for (const auto& s : kStates) {
        render.SetRenderState(s.state, s.value);
        render.SetRenderStateForced(s.state, s.value);
    }
    for (const auto& s : kStage0)
        render.SetTextureStageState(0, s.type, s.value);
}
