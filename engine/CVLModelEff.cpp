/*
 * Keeps the play time, scale and alpha of one sprite and draws it until its time is up. Play
 * rewinds it, FrameMove adds time and Render reads the result.
 */
#include "engine/CVLModelEff.h"

#include "engine/VLEffectDraw.h"

#include <cmath>

namespace Vexlor {

CVLModelEff::CVLModelEff(int magicId, const VLParticleFile& look, float playTime, float scale)
    : m_magicId(magicId), m_look(look), m_playTime(playTime), m_baseScale(scale), m_scale(scale, scale, scale)
{
}

void CVLModelEff::Play(float rate)
{
    m_time = 0.0f;
    m_rate = std::isfinite(rate) && rate > 0.0f ? rate : 1.0f;
    m_alpha = 1.0f;
    m_scale = D3DXVECTOR3(m_baseScale, m_baseScale, m_baseScale);
}

// A play time of 0 or less never runs out.
bool CVLModelEff::IsPlay() const { return m_playTime <= 0.0f || m_time < m_playTime; }

void CVLModelEff::FrameMove(float seconds)
{
    // The rate stretches time: 0.5 s at rate 2 adds 1 s. Negative or non-finite steps are ignored.
    if (std::isfinite(seconds) && seconds > 0.0f)
        m_time += seconds * m_rate;
}

void CVLModelEff::Render() const
{
    if (!IsPlay())
        return;
    VLDrawEffectSprite(m_pos, m_look.width * m_scale.x, m_look.height * m_scale.y, VLScaleAlpha(m_look.colour, m_alpha),
                       true, VLSpriteRecord{std::string(), m_magicId, m_alpha, m_scale});
}

} // namespace Vexlor
