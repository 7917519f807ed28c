/*
 * Sets up a flying magic from its resource record, starts and ends its flight and draws its
 * models. Create looks up the record and the particle file, then Reset puts the flight state at
 * its start values, and Emission fills that state from two points. FrameMove advances only the
 * delay and the models' time; it leaves m_vPos to MoveTo and to whoever writes the public fields.
 * Render hands m_vPos to the models just before drawing them.
 */
#include "engine/CMagicCtrl.h"

#include "engine/CVLEffectCtrl.h"
#include "engine/CVLResManger.h"
#include "engine/VLParticleFile.h"
#include "platform/LogSink.h"

#include <cmath>

namespace Vexlor {

bool CMagicCtrl::Create(int magicId, CVLResManger* res)
{
    m_models.clear();
    m_magicId = magicId;
    if (!res) {
        platform::LogLine("engine", "magic %d: no resource manager; the magic is not created\n", magicId);
        return false;
    }
    const VLMagicParam* param = res->GetMagicParam(magicId);
    if (!param) {
        platform::LogLine("engine", "magic %d: no single-effect record; the magic is not created\n", magicId);
        return false;
    }
    const CVLPartCtrl* part = res->GetPartCtrlByID(res->GetPartCtrlID(param->file.c_str()));
    if (!part) {
        platform::LogLine("engine", "magic %d: particle file [%s] cannot be read; the magic is not created\n", magicId,
                          param->file.c_str());
        return false;
    }
    m_res = res;
    m_renderIdx = param->renderIdx;
    m_recordVel = param->vel;
    m_models.emplace_back(magicId, part->GetLook(), param->playTime, param->scale);
    // Runs last because it copies m_recordVel into m_fVel and rewinds the model just added.
    Reset();
    return true;
}

void CMagicCtrl::Reset()
{
    m_nTargetID = -1;
    m_vPos = m_vDir = m_vEnd = m_vStart = m_vTarget = m_vShiftDir = m_vArcCentre = D3DXVECTOR3();
    m_fVel = m_recordVel;
    m_fDist = m_fCurDist = m_fDistSq = m_fShiftSq = m_fArcRadius = m_fArcDist = m_fTrailTime = 0.0f;
    m_nTrailNum = 0;
    // The target distance and the delay are cleared here too, so SetTargetDist and SetDailTime
    // have to come after Create or Reset.
    m_fTargetDist = 0.0f;
    m_fDail = 0.0f;
    m_playing = false;
    m_stopped = false;
    for (CVLModelEff& model : m_models)
        model.Play(m_rate);
}

void CMagicCtrl::SetDailTime(float seconds) { m_fDail = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

// Only stores the rate, which reaches the models at their next Play, from Reset or Emission. A
// null block or a rate that is not finite and positive keeps the former one.
void CMagicCtrl::SetSkillCtrl(const SkillCtrl* ctrl)
{
    if (ctrl && std::isfinite(ctrl->fPlayRate) && ctrl->fPlayRate > 0.0f)
        m_rate = ctrl->fPlayRate;
}

void CMagicCtrl::Emission(const D3DXVECTOR3* from, const D3DXVECTOR3* to)
{
    if (!from || !to) {
        platform::LogLine("engine", "magic %d: Emission without both points; nothing flies\n", m_magicId);
        return;
    }
    m_vPos = m_vStart = *from;
    m_vEnd = m_vTarget = *to;
    const D3DXVECTOR3 along = *to - *from;
    m_fDist = D3DXVec3Length(&along);
    m_vDir = m_fDist > 0.0f ? along * (1.0f / m_fDist) : D3DXVECTOR3();
    // From (0,0,0) to (3,4,0) the distance is 5 and the direction (0.6,0.8,0). A target distance
    // of 10 moves the end to (6,8,0), and the arc centre below becomes (3,4,-5).
    if (m_fTargetDist > 0.0f) {
        m_fDist = m_fTargetDist;
        m_vEnd = m_vTarget = *from + m_vDir * m_fDist;
    }
    m_fDistSq = m_fDist * m_fDist;
    m_fCurDist = 0.0f;
    m_nTrailNum = 0;
    m_fTrailTime = 0.0f;
    m_fArcDist = 0.0f;
    m_vArcCentre = (m_vStart + m_vEnd) * 0.5f - D3DXVECTOR3(0.0f, 0.0f, m_fDist * 0.5f);
    const D3DXVECTOR3 toStart = m_vStart - m_vArcCentre;
    m_fArcRadius = D3DXVec3Length(&toStart);
    m_playing = true;
    m_stopped = false;
    for (CVLModelEff& model : m_models)
        model.Play(m_rate);
}

void CMagicCtrl::Stop()
{
    // m_stopped tells this end apart from SetInValid, which clears only m_playing.
    m_stopped = true;
    m_playing = false;
}

void CMagicCtrl::MoveTo(const D3DXVECTOR3* point)
{
    if (point)
        m_vPos = *point;
}

void CMagicCtrl::ResetDir(const D3DXVECTOR3* point)
{
    if (!point)
        return;
    const D3DXVECTOR3 along = *point - m_vPos;
    const float length = D3DXVec3Length(&along);
    if (length > 0.0f)
        m_vDir = along * (1.0f / length);
}

CVLModelEff* CMagicCtrl::GetModelEff(int index)
{
    return index >= 0 && index < GetModelNum() ? &m_models[size_t(index)] : nullptr;
}

// Falls back to the shared ResMgr while no Create has succeeded.
float CMagicCtrl::_FrameTime() const { return (m_res ? m_res : &ResMgr)->GetDailTime(); }

void CMagicCtrl::FrameMove(uint32_t)
{
    const float seconds = _FrameTime();
    if (IsDail()) {
        // The frame that ends the delay is used up by it: with 0.01 s left and a frame of 0.03 s
        // the delay becomes 0, and the models advance from the next call.
        m_fDail = std::fmax(0.0f, m_fDail - seconds);
        return;
    }
    for (CVLModelEff& model : m_models)
        model.FrameMove(seconds);
}

void CMagicCtrl::Render()
{
    if (!m_playing)
        return;
    for (CVLModelEff& model : m_models) {
        model.MoveTo(m_vPos.x, m_vPos.y, m_vPos.z);
        model.Render();
    }
}

} // namespace Vexlor
