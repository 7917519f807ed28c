#pragma once
// The application's prepared groups of device states, switched on and off
// around the scenes' drawing passes and the GUI's character previews:
// alpha blending around a whole scene, lit scene objects, characters and
// the transparent pass. The lit-object and character groups also put their
// own directional light into light 0 and give back the lights they took.
//
// Each Begin is paired with its End; the pairs nest with alpha around the
// others, and the transparent pass may call the lit-object pair from inside
// its own. A group that could not be made leaves its Begin and End without
// effect. Main thread only.
#include "engine/VLD3DTypes.h"
#include "engine/lwRenderStateAtomSet.h"

#include <cstdint>
#include <memory>

class IDirect3DDevice8;

class CRenderStateSet {
public:
    // The groups in their places; two places stay empty.
    enum Group { kAlpha, kCharacters, kLitObjects, kUnused3, kUnused4, kTransparent, kGroups };
    static constexpr int kSavedLights = 3;

    CRenderStateSet() = default;
    ~CRenderStateSet() { Release(); }
    CRenderStateSet(const CRenderStateSet&) = delete;
    CRenderStateSet& operator=(const CRenderStateSet&) = delete;

    // Makes the four groups for the device, their filters chosen by what
    // the device can do, and the two lights. False, with a log line, when a
    // group could not be made (it stays empty).
    bool Create(IDirect3DDevice8* device);
    void Release();

    void BeginAlpha();
    void EndAlpha();
    void BeginLitObjects();
    void EndLitObjects();
    void BeginCharacters();
    void EndCharacters();
    void BeginTransparent();
    void EndTransparent();

    // Fog on the device: linear fog (mode 3) from start to end, any other
    // mode by its density; range fog when asked.
    void SetFog(IDirect3DDevice8* device, float start, float end, uint32_t colour, uint32_t mode, int rangeFog,
                float density);

    const Vexlor::lwRenderStateAtomSet* GetGroup(Group group) const { return m_pGroups[group].get(); }
    const D3DLIGHT8& GetLitObjectsLight() const { return m_LitObjectsLight; }
    const D3DLIGHT8& GetCharactersLight() const { return m_CharactersLight; }

private:
    Vexlor::lwRenderStateAtomSet* _NewGroup(Group group);
    void _AddFilters(Vexlor::lwRenderStateAtomSet* group, uint32_t firstEntry);
    bool _Begin(Group group);
    bool _End(Group group);

    IDirect3DDevice8* m_pDevice = nullptr;
    std::unique_ptr<Vexlor::lwRenderStateAtomSet> m_pGroups[kGroups];
    D3DLIGHT8 m_LitObjectsLight;
    D3DLIGHT8 m_SavedLights[kSavedLights];
    bool m_bSavedLightOn[kSavedLights] = {};
    D3DLIGHT8 m_CharactersLight;
    D3DLIGHT8 m_SavedLight0;
    bool m_bSavedLight0On = false;
};
