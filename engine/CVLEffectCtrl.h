#pragma once
// An effect control: plays one particle control (CVLPartCtrl), copied from
// the resource manager's, with the placement the game gives it (angles,
// scale, direction, depth test). The part does the playing, the following
// and the drawing; GetPartCtrl reaches it. Main thread only.
#include "engine/CVLPartCtrl.h"
#include "engine/VLMath.h"

namespace Vexlor {

class CVLResManger;

// Per-effect settings of a skill. A member below 0 is left unset; the
// program sets only the play rate.
struct SkillCtrl {
    float fPlayRate = -1.0f;
};

class CVLEffectCtrl {
public:
    // A fresh copy of the part: its file and look, nothing played yet. The
    // angles, scale, direction and depth test set before are kept.
    void CopyPartCtrl(const CVLPartCtrl* part);
    void BindingRes(CVLResManger* res);
    void Reset();
    CVLPartCtrl* GetPartCtrl() { return &m_part; }
    const CVLPartCtrl* GetPartCtrl() const { return &m_part; }

    void setUseZBuff(bool on) { m_part.SetUseZBuff(on); }
    // Radians. A sprite faces the camera whatever its angles; they are kept
    // for the effect's direction.
    void setYaw(float radians) { m_yaw = radians; }
    void setPitch(float radians) { m_pitch = radians; }
    void setRoll(float radians) { m_roll = radians; }
    float GetYaw() const { return m_yaw; }
    float GetPitch() const { return m_pitch; }
    float GetRoll() const { return m_roll; }
    void setScale(float x, float y, float z) { m_part.SetScale(D3DXVECTOR3(x, y, z)); }
    void setDir(const D3DXVECTOR3* direction);
    const D3DXVECTOR3& GetDir() const { return m_dir; }

    void BindingBone(const D3DXMATRIX* matrix) { m_part.BindingBone(matrix); }
    // Takes the play rate when the block sets one.
    void SetSkillCtrl(const SkillCtrl* ctrl);

    void FrameMove(uint32_t tick) { m_part.FrameMove(tick); }
    void Render() const { m_part.Render(); }

private:
    CVLPartCtrl m_part;
    float m_yaw = 0.0f;
    float m_pitch = 0.0f;
    float m_roll = 0.0f;
    D3DXVECTOR3 m_dir{0.0f, -1.0f, 0.0f};
};

} // namespace Vexlor
