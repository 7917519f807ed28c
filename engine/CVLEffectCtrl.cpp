/*
 * Passes an effect's settings on to the particle part it owns; a null part, direction or settings
 * block changes nothing.
 */
#include "engine/CVLEffectCtrl.h"

#include "platform/LogSink.h"

namespace Vexlor {

void CVLEffectCtrl::CopyPartCtrl(const CVLPartCtrl* part)
{
    if (!part) {
        platform::LogLine("engine", "CopyPartCtrl: no particle control given; the effect stays as it was\n");
        return;
    }
    // The assignment below replaces the whole part, so its scale and depth test are carried over
    // by hand.
    const D3DXVECTOR3 scale = m_part.GetScale();
    const bool useZ = m_part.IsUseZBuff();
    m_part = CVLPartCtrl(part->GetFileName(), part->GetLook());
    m_part.SetScale(scale);
    m_part.SetUseZBuff(useZ);
}

void CVLEffectCtrl::BindingRes(CVLResManger* res) { m_part.BindingRes(res); }

void CVLEffectCtrl::Reset() { m_part.Reset(); }

void CVLEffectCtrl::setDir(const D3DXVECTOR3* direction)
{
    if (direction)
        m_dir = *direction;
}

void CVLEffectCtrl::SetSkillCtrl(const SkillCtrl* ctrl)
{
    // A rate of 0 is taken; a negative or NaN rate fails the comparison.
    if (ctrl && ctrl->fPlayRate >= 0.0f)
        m_part.SetPlayRate(ctrl->fPlayRate);
}

} // namespace Vexlor
