#pragma once
// The footprints the walking player leaves on the map of a scene: at most
// kSlots at once, each lying kSideOffset metres to alternate sides of the
// path and fading out over kLife seconds of frame time. Slots come from a
// free-slot stack, so adding and retiring a footprint never searches; the
// slot freed last is used first.
#include "engine/CVLShadeCtrl.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vexlor {
class VLMap;
}

// One footprint: a "pug.tga" decal that fades while its timer runs.
class CFootprint : public Vexlor::CVLShadeCtrl {
public:
    static constexpr float kLife = 6.0f;

    // False when the decal cannot be made.
    bool Create(const D3DXVECTOR3* position, float angle, Vexlor::VLMap* map);
    // Ages the footprint by the frame time; past its life it becomes
    // inactive.
    void FrameMove();
    bool IsActive() const { return m_bActive; }
    float GetAngle() const { return m_fAngle; }
    const D3DXVECTOR3& GetPosition() const { return m_vPos; }
    float GetTimer() const { return m_fTimer; }

private:
    float m_fAngle = 0.0f;
    bool m_bActive = false;
    D3DXCOLOR m_Colour{1.0f, 1.0f, 1.0f, 1.0f};
    float m_fTimer = 0.0f;
    D3DXVECTOR3 m_vPos{0.0f, 0.0f, 0.0f};
};

class CFootprintList {
public:
    static constexpr int kSlots = 100;
    static constexpr float kSideOffset = 0.2f;

    CFootprintList() = default;
    ~CFootprintList() { Clear(); }
    CFootprintList(const CFootprintList&) = delete;
    CFootprintList& operator=(const CFootprintList&) = delete;

    // The map the footprints lie on (null without one); every slot free.
    void Init(Vexlor::VLMap* map);
    Vexlor::VLMap* GetMap() const { return m_pMap; }
    // Drops every footprint and every slot.
    void Clear();
    // A footprint beside the position (metres), turned by the angle
    // (radians); nothing while disabled or with no slot free.
    void Add(const D3DXVECTOR3* position, float angle);
    void FrameMove(uint32_t tick);
    void Render();
    // On while the main character walks.
    void Enable() { m_bEnabled = true; }
    void Disable() { m_bEnabled = false; }
    bool IsEnabled() const { return m_bEnabled; }

    // The footprint in the slot; null when the slot is free.
    const CFootprint* GetSlot(int slot) const
    {
        return slot >= 0 && slot < kSlots ? m_Slots[static_cast<size_t>(slot)].get() : nullptr;
    }
    int GetFreeCount() const { return static_cast<int>(m_FreeSlots.size()); }

private:
    Vexlor::VLMap* m_pMap = nullptr;
    std::array<std::unique_ptr<CFootprint>, kSlots> m_Slots;
    // The top is the back.
    std::vector<uint16_t> m_FreeSlots;
    bool m_bEnabled = false;
    bool m_bNextSide = false;
};
