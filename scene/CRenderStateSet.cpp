/*
 * Builds tables of device states into groups and switches them on and off around drawing passes.
 * Create fills one group per pass and prepares two white directional lights. Each Begin applies
 * its group to the stored device and, for the lit-object and character passes, saves the device's
 * lights and puts its own into light 0. The matching End takes the group off and writes the saved
 * lights back, so its Begin must have run before it. SetFog stands apart and uses just the device
 * it is given.
 */
#include "scene/CRenderStateSet.h"

#include "base/LG.h"
#include "engine/VLDevice.h"
#include "engine/VLObjectFactory.h"

#include <cstring>

namespace {

// Render states are filled in from entry 0 and texture stage states from entry 10, so a
// render-state table longer than ten rows would run into the stage entries. The lit-object group
// reaches furthest: addressing in 10 and 11, filters in 12 to 14, anisotropy in 15.
constexpr uint32_t kGroupEntries = 20;
constexpr uint32_t kFirstStageEntry = 10;

struct StateValue {
    uint32_t state;
    uint32_t value;
};

constexpr StateValue kAlphaStates[] = {{D3DRS_ALPHABLENDENABLE, 1},   {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
                                       {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}, {D3DRS_ZENABLE, 1},
                                       {D3DRS_ZWRITEENABLE, 1},       {D3DRS_MULTISAMPLEANTIALIAS, 1}};
constexpr StateValue kLitObjectStates[] = {
    {D3DRS_ALPHABLENDENABLE, 1}, {D3DRS_AMBIENT, 0xFFA0A0A0}, {D3DRS_LIGHTING, 1}};
constexpr StateValue kLitObjectStageStates[] = {{D3DTSS_ADDRESSU, D3DTADDRESS_WRAP},
                                                {D3DTSS_ADDRESSV, D3DTADDRESS_WRAP}};
constexpr StateValue kCharacterStates[] = {{D3DRS_LIGHTING, 1}, {D3DRS_AMBIENT, 0xFFC0C0C0}};
constexpr StateValue kTransparentStates[] = {{D3DRS_LIGHTING, 0},
                                             {D3DRS_ALPHABLENDENABLE, 1},
                                             {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
                                             {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}};

// The array's length is taken from its type, so a row added to a table is picked up here with no
// count to change.
template <size_t N>
void Fill(Vexlor::lwRenderStateAtomSet* group, uint32_t firstEntry, const StateValue (&states)[N])
{
    for (uint32_t i = 0; i < N; ++i)
        group->SetStateValue(firstEntry + i, states[i].state, states[i].value);
}

// A white directional light along the direction, everything else zero.
D3DLIGHT8 WhiteLight(float x, float y, float z)
{
    D3DLIGHT8 light;
    light.Type = D3DLIGHT_DIRECTIONAL;
    D3DXVECTOR3 direction(x, y, z);
    // Scaled to length 1: (-1, -1, -0.5) has length 1.5 and becomes about (-0.67, -0.67, -0.33).
    D3DXVec3Normalize(&direction, &direction);
    light.Direction.x = direction.x;
    light.Direction.y = direction.y;
    light.Direction.z = direction.z;
    light.Diffuse.r = light.Diffuse.g = light.Diffuse.b = light.Diffuse.a = 1.0f;
    return light;
}

uint32_t FloatBits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof(bits));
    return bits;
}

} // namespace

Vexlor::lwRenderStateAtomSet* CRenderStateSet::_NewGroup(Group group)
{
    // The group is held locally until both creation and allocation succeed, so a failure leaves
    // its place in m_pGroups as it was. m_pGroups owns the result; the returned pointer is valid
    // until Release or the next Create.
    std::unique_ptr<Vexlor::lwRenderStateAtomSet> made;
    if (Vexlor::lwGUIDCreateObject(&made, Vexlor::kClassRenderStateAtomSet) < 0 ||
        made->Allocate(kGroupEntries) < 0) {
        LG("renderstate", "render-state group %d not made; its passes draw with the states as they are\n",
           int(group));
        return nullptr;
    }
    m_pGroups[group] = std::move(made);
    return m_pGroups[group].get();
}

// Anisotropic filtering where the device has it, else linear.
void CRenderStateSet::_AddFilters(Vexlor::lwRenderStateAtomSet* group, uint32_t firstEntry)
{
    D3DCAPS8 caps;
    m_pDevice->GetDeviceCaps(&caps);
    const bool anisotropic = (caps.RasterCaps & D3DPRASTERCAPS_ANISOTROPY) != 0;
    const uint32_t filter = anisotropic ? D3DTEXF_ANISOTROPIC : D3DTEXF_LINEAR;
    group->SetStateValue(firstEntry, D3DTSS_MINFILTER, filter);
    group->SetStateValue(firstEntry + 1, D3DTSS_MAGFILTER, filter);
    group->SetStateValue(firstEntry + 2, D3DTSS_MIPFILTER, filter);
    // The fourth entry is written only with anisotropic filtering; otherwise it stays unset.
    if (anisotropic)
        group->SetStateValue(firstEntry + 3, D3DTSS_MAXANISOTROPY, caps.MaxAnisotropy);
}

bool CRenderStateSet::Create(IDirect3DDevice8* device)
{
    // A repeated Create drops the old groups first, so after a failure no group of an earlier
    // device remains.
    Release();
    m_pDevice = device;
    if (!device) {
        LG("renderstate", "CRenderStateSet::Create without a device; no group is made\n");
        return false;
    }
    Vexlor::lwRenderStateAtomSet* alpha = _NewGroup(kAlpha);
    if (alpha)
        Fill(alpha, 0, kAlphaStates);

    Vexlor::lwRenderStateAtomSet* lit = _NewGroup(kLitObjects);
    if (lit) {
        Fill(lit, 0, kLitObjectStates);
        Fill(lit, kFirstStageEntry, kLitObjectStageStates);
        _AddFilters(lit, kFirstStageEntry + 2);
    }
    m_LitObjectsLight = WhiteLight(-1.0f, -1.0f, -0.5f);

    Vexlor::lwRenderStateAtomSet* characters = _NewGroup(kCharacters);
    if (characters) {
        Fill(characters, 0, kCharacterStates);
        _AddFilters(characters, kFirstStageEntry);
    }
    m_CharactersLight = WhiteLight(-1.0f, -1.0f, -1.0f);

    Vexlor::lwRenderStateAtomSet* transparent = _NewGroup(kTransparent);
    if (transparent) {
        Fill(transparent, 0, kTransparentStates);
        _AddFilters(transparent, kFirstStageEntry);
    }
    // A failed group does not stop the others from being made, so false can still leave some
    // passes working.
    return alpha && lit && characters && transparent;
}

void CRenderStateSet::Release()
{
    for (auto& group : m_pGroups)
        group.reset();
}

// An empty group or a negative result counts as failure; the callers with lights then leave the
// lights alone.
bool CRenderStateSet::_Begin(Group group) { return m_pGroups[group] && m_pGroups[group]->Begin(m_pDevice) >= 0; }

bool CRenderStateSet::_End(Group group) { return m_pGroups[group] && m_pGroups[group]->End(m_pDevice) >= 0; }

void CRenderStateSet::BeginAlpha() { _Begin(kAlpha); }

void CRenderStateSet::EndAlpha() { _End(kAlpha); }

void CRenderStateSet::BeginTransparent() { _Begin(kTransparent); }

void CRenderStateSet::EndTransparent() { _End(kTransparent); }

// Every one of the three lights is kept, enabled or not, so that the pair
// gives back exactly what it found.
void CRenderStateSet::BeginLitObjects()
{
    if (!_Begin(kLitObjects))
        return;
    // Saved before SetLight, as afterwards light 0 would already be the pass's own.
    for (uint32_t i = 0; i < kSavedLights; ++i) {
        m_pDevice->GetLightEnable(i, &m_bSavedLightOn[i]);
        m_pDevice->GetLight(i, &m_SavedLights[i]);
    }
    m_pDevice->SetLight(0, &m_LitObjectsLight);
    m_pDevice->LightEnable(0, true);
}

void CRenderStateSet::EndLitObjects()
{
    if (!_End(kLitObjects))
        return;
    for (uint32_t i = 0; i < kSavedLights; ++i)
        m_pDevice->LightEnable(i, m_bSavedLightOn[i]);
    for (uint32_t i = 0; i < kSavedLights; ++i)
        m_pDevice->SetLight(i, &m_SavedLights[i]);
}

// The characters are lit from where the world's light 0 shines.
void CRenderStateSet::BeginCharacters()
{
    if (!_Begin(kCharacters))
        return;
    m_pDevice->GetLight(0, &m_SavedLight0);
    m_pDevice->GetLightEnable(0, &m_bSavedLight0On);
    // Only the direction is borrowed, so the light stays white while following the world's light.
    // The saved copy is separate from m_SavedLights, so this pair and the lit-object pair do not
    // overwrite each other's.
    m_CharactersLight.Direction = m_SavedLight0.Direction;
    m_pDevice->SetLight(0, &m_CharactersLight);
    m_pDevice->LightEnable(0, true);
}

void CRenderStateSet::EndCharacters()
{
    if (!_End(kCharacters))
        return;
    m_pDevice->SetLight(0, &m_SavedLight0);
    m_pDevice->LightEnable(0, m_bSavedLight0On);
}

void CRenderStateSet::SetFog(IDirect3DDevice8* device, float start, float end, uint32_t colour, uint32_t mode,
                             int rangeFog, float density)
{
    if (!device)
        return;
    device->SetRenderState(D3DRS_FOGENABLE, 1);
    device->SetRenderState(D3DRS_FOGCOLOR, colour);
    device->SetRenderState(D3DRS_FOGVERTEXMODE, mode);
    if (mode == D3DFOG_LINEAR) {
        device->SetRenderState(D3DRS_FOGSTART, FloatBits(start));
        device->SetRenderState(D3DRS_FOGEND, FloatBits(end));
    } else {
        device->SetRenderState(D3DRS_FOGDENSITY, FloatBits(density));
    }
    if (rangeFog)
        device->SetRenderState(D3DRS_RANGEFOGENABLE, 1);
}
