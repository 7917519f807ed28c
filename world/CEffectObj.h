#pragma once
// A visual effect in the world: a particle effect, one flying magic or a
// group of flying magics, loaded by effect id into a pooled node of the
// scene. A caller takes a free node, loads an effect (CreateEffect), binds
// it to a character or item (AttachCha) or places it, starts it (Emission)
// and makes it valid. The node then follows what it is bound to, and leaves
// use by itself when its effect has finished, has left the view without an
// owner, has lost what it followed, or has run for ten minutes. Leaving use
// runs the node's delayed action once (a hit riding on a flying magic); the
// loaded controls stay, so loading the same id again reuses them.
//
// Effect ids: 1-99 particle effects that never time out; 100-399 and
// 800-999 one-shot particle effects; 400-799 and from 3000 particle
// effects; 1000-1999 one magic (magic id = id - 1000); 2000-2999 a magic
// group (group id = id - 2000).
//
// The bounding box is a metre-wide cube around the position; the developer
// tools pick effects by it and show the box of the one picked.
#include "engine/CMagicCtrl.h"
#include "engine/CVLEffectCtrl.h"
#include "world/CEffDelay.h"
#include "world/CSceneNode.h"
#include "world/MagicFlight.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vexlor {
class CVLFont;
class CVLResManger;
class VLMap;
} // namespace Vexlor

class CEffectObj : public CSceneNode {
public:
    // Type ids: what the node is or follows.
    static constexpr int kTypeParticle = 0;
    static constexpr int kTypeFollowCha = 1;
    static constexpr int kTypeFollowObj = 2;
    static constexpr int kTypeFollowItem = 3;
    static constexpr int kTypeOneShot = 4;
    static constexpr int kTypeGroup = -1;
    // AttachCha's node kinds.
    static constexpr int kAttachCha = 0;
    static constexpr int kAttachItem = 1;
    // A dummy of -2 binds once to the dummy given to AttachCha.
    static constexpr int kDummyBindOnce = -2;
    static constexpr uint32_t kTimeOutMs = 600000;
    // Scene notices of an effect entering and leaving use.
    static constexpr int kNoticeEffectLeft = 10;
    static constexpr int kNoticeEffectEntered = 11;

    using FollowProc = void (*)(CEffectObj* effect);

    CEffectObj();
    ~CEffectObj() override;

    void FrameMove(uint32_t tick) override;
    void Render() override;
    void SetScene(CGameScene* scene) override;
    // Content comes from CreateEffect.
    bool Create(int, int) override { return true; }

    // Loads the effect of the id, or re-arms what is loaded when the id is
    // the one loaded last. False for id 0, an unknown id or a file that does
    // not load; a failed new load leaves the node cleared.
    bool CreateEffect(int effectId);
    // Points in metres, each may be null.
    void Emission(int targetId, const D3DXVECTOR3* from, const D3DXVECTOR3* to);
    // kind: kAttachCha or kAttachItem; dummy -1 for the node itself.
    void AttachCha(CSceneNode* node, int kind, int dummy);
    void SetDirByYaw(int degrees);
    void MoveTo(const D3DXVECTOR3& point);
    void BindMatrix(const D3DXMATRIX& matrix);
    // Whether the ray meets the bounding box.
    bool HitTest(const D3DXVECTOR3* origin, const D3DXVECTOR3* direction) const;
    void CheckTimeOut(uint32_t tick);
    // Below the scene's ground at its x and y.
    bool IsUnderGround(const D3DXVECTOR3* point) const;
    void EndPart();
    void SetFontEffect(const char* text, Vexlor::CVLFont* font);
    // The floating texts of a fight result, handed to the particle part.
    void SetFontEffectCom(const char* const* texts, int count, Vexlor::CVLResManger* res,
                          const D3DXVECTOR3* direction, int kind, D3DXCOLOR colour, bool style, bool flag);
    void SetAlpha(float alpha);
    void SetScale(float x, float y, float z);
    void ApplyScale(float x, float y, float z) { SetScale(x, y, z); }
    void SetSkillCtrl(const Vexlor::SkillCtrl* ctrl);
    // Centimetres a second.
    void SetVel(float speed);
    // The group fan's spread, in degrees.
    void SetAngle(int degrees);
    void SetTargetDist(float metres);
    void SetOwnerID(int poolId) { m_nOwnerID = poolId; }
    void SetLoop(bool loop) { m_bLoop = loop; }
    // Holds the emission back for the time, counted in frame time.
    void SetDelay(uint32_t ms);
    void SetFollowGround(bool follow) { m_bFollowGround = follow; }
    void SetShowBox(int show) { m_nShowBox = show; }
    void SetTag(int tag) { m_nTag = tag; }
    // Drops every control and returns the node to its constructed state
    // (the single-magic flag stays).
    void Clear();

    CEffDelay* GetEffDelay() { return m_pEffDelay.get(); }
    int GetTag() const { return m_nTag; }
    int GetTargetID() const { return m_nTargetID; }
    int GetOwnerID() const { return m_nOwnerID; }
    // The character or item the effect was bound to, null for none.
    CSceneNode* GetFollowNode() const { return m_pFollowNode; }
    int GetDummy() const { return m_nDummy; }
    float GetFanSpread() const { return m_fFanSpread; }
    float GetPlayTime() const { return m_fPlayTime; }
    bool IsEmitted() const { return m_bEmitted; }
    bool IsDelayed() const { return m_nDelayed != 0; }
    // Seconds the emission is held back.
    float GetDelay() const { return m_fDelay; }
    bool IsSingleMagic() const { return m_nSingleMagic != 0; }
    bool IsGroupMagic() const { return m_nGroupMagic != 0; }
    int IsShowBox() const { return m_nShowBox; }
    uint32_t GetCreateTick() const { return m_dwCreateTick; }
    FollowProc GetFollowProc() const { return m_pfnFollow; }
    const D3DXVECTOR3& GetStoredFrom() const { return m_vStoredFrom; }
    const D3DXVECTOR3& GetStoredTo() const { return m_vStoredTo; }
    Vexlor::CVLEffectCtrl* GetEffectCtrl() const { return m_pEffCtrl.get(); }
    std::vector<Vexlor::CMagicCtrl*> GetMagicCtrls() const;

protected:
    void _UpdateYaw() override;
    void _UpdatePitch() override;
    void _UpdateRoll() override;
    void _UpdatePos() override;
    void _UpdateXY() override;
    void _SetValid(bool valid) override;

private:
    friend void EffectFollowDummy(CEffectObj* effect);
    friend void EffectFollowNode(CEffectObj* effect);
    friend void EffectFollowCha(CEffectObj* effect);

    bool _IsMagic() const { return m_nSingleMagic != 0 || m_nGroupMagic != 0; }
    void _CancelDelay();
    void _ApplyCategory(int effectId, float playCount);
    void _SetPlayRate(float rate);
    // The follow operation of a follow index; none, with a log line, for an
    // index outside the table.
    bool _SetFollow(int index);
    bool _CreateParticle(int effectId);
    bool _LoadPartCtrl(int kind, const char* file, int followIndex);
    bool _CreateSingleMagic(int effectId);
    bool _CreateGroupMagic(int effectId);
    // Gives the control its flight by its render index and resets it; a
    // control with no valid index gets no flight.
    void _ArmMagic(Vexlor::CMagicCtrl& ctrl);
    void _PlayParticle();
    void _RunMagicCtrls();
    void _RenderParticle();
    void _WriteEffectLine(bool valid) const;

    FollowProc m_pfnFollow = nullptr;
    MagicEmitProc m_pfnEmit = nullptr;
    std::unique_ptr<CEffDelay> m_pEffDelay;
    CSceneNode* m_pFollowNode = nullptr;
    Vexlor::VLMap* m_pMap = nullptr;
    bool m_bEmitted = false;
    int m_nDummy = -1;
    float m_fVel = 0.0f;
    int m_nTag = -1;
    int m_nTargetID = -1;
    int m_nOwnerID = -1;
    int m_nGroupMagic = 0;
    int m_nEmitIdx = -1;
    int m_nSingleMagic = 0;
    int m_nFontEffect = 0;
    int m_nOnce = 0;
    std::unique_ptr<Vexlor::CVLEffectCtrl> m_pEffCtrl;
    std::vector<std::unique_ptr<Vexlor::CMagicCtrl>> m_MagicCtrls;
    float m_fFanSpread = 0.75f;
    float m_fPlayTime = -1.0f;
    float m_fGroundHeight = 0.0f;
    bool m_bLoop = false;
    int m_nShowBox = 0;
    D3DXVECTOR3 m_vBoxMin;
    D3DXVECTOR3 m_vBoxMax;
    bool m_bFollowGround = false;
    int m_nDelayed = 0;
    float m_fDelayTimer = 0.0f;
    float m_fDelay = 0.0f;
    int m_nStoredTarget = -1;
    D3DXVECTOR3 m_vStoredFrom{-1.0f, -1.0f, -1.0f};
    D3DXVECTOR3 m_vStoredTo{-1.0f, -1.0f, -1.0f};
    uint32_t m_dwCreateTick = 0;
};

// The follow operations, by follow index 0, 1 and 2: on a model dummy, at
// the followed node, at the followed character's position.
void EffectFollowDummy(CEffectObj* effect);
void EffectFollowNode(CEffectObj* effect);
void EffectFollowCha(CEffectObj* effect);

// The line "effect.txt" gets when the node enters (valid) or leaves use.
std::string EffectLogLine(const CEffectObj& effect, bool valid);
