#pragma once
// The action an effect node runs once when it is taken out of use: nothing,
// a new effect at a stored point, or the hit of the attack whose flying
// effect has just arrived. It then returns to doing nothing.
#include "engine/VLMath.h"
#include "world/SkillHitInfo.h"

class CEffectObj;
class CServerHarm;

class CEffDelay {
public:
    static constexpr int kStyleNone = 0;
    static constexpr int kStyleEffect = 1;
    static constexpr int kStyleHarm = 2;

    explicit CEffDelay(CEffectObj* owner) : m_pOwner(owner) {}

    // The effect to start at the point (metres) when the owner leaves use.
    void SetEffect(int effectId, const D3DXVECTOR3& pos);
    // The hit to apply when the owner's flight ends; a second delayed
    // action replaces the first with a log line.
    void SetServerHarm(const SkillHitInfo& hit, CServerHarm* harm);
    // Style 1 that finds no free node or cannot load its effect does
    // nothing and keeps its style.
    void Exec();
    void Reset() { m_nStyle = kStyleNone; }

    int GetStyle() const { return m_nStyle; }
    int GetEffectID() const { return m_nEffectID; }
    const D3DXVECTOR3& GetPos() const { return m_vPos; }
    const SkillHitInfo& GetHitInfo() const { return m_HitInfo; }
    CServerHarm* GetHarm() const { return m_pHarm; }
    CEffectObj* GetOwner() const { return m_pOwner; }

private:
    CEffectObj* m_pOwner;
    int m_nStyle = kStyleNone;
    int m_nEffectID = 0;
    D3DXVECTOR3 m_vPos;
    SkillHitInfo m_HitInfo;
    CServerHarm* m_pHarm = nullptr;
};
