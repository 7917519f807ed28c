#pragma once
// One model of a flying magic: the sprite of the magic's particle file, drawn
// at its position with its alpha and scale. It plays for the magic's play
// time (0: until the magic ends), counted in the frame time its magic
// control hands it. Main thread only.
#include "engine/VLMath.h"
#include "engine/VLParticleFile.h"

namespace Vexlor {

class CVLModelEff {
public:
    CVLModelEff(int magicId, const VLParticleFile& look, float playTime, float scale);

    void SetAlpha(float alpha) { m_alpha = alpha; }
    float GetAlpha() const { return m_alpha; }
    void MoveTo(float x, float y, float z) { m_pos = D3DXVECTOR3(x, y, z); }
    const D3DXVECTOR3& GetPos() const { return m_pos; }
    void Scaling(float x, float y, float z) { m_scale = D3DXVECTOR3(x, y, z); }
    const D3DXVECTOR3& GetScale() const { return m_scale; }

    // Plays again from the start, at the rate given.
    void Play(float rate);
    bool IsPlay() const;
    void FrameMove(float seconds);
    void Render() const;

private:
    int m_magicId;
    VLParticleFile m_look;
    float m_playTime;
    float m_baseScale;
    float m_time = 0.0f;
    float m_rate = 1.0f;
    float m_alpha = 1.0f;
    D3DXVECTOR3 m_pos;
    D3DXVECTOR3 m_scale;
};

} // namespace Vexlor
