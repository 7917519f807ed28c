#pragma once
// The display above a character's head: its name, life bar and the lines it
// said. Each character owns one; the scene draws them after the GUI.
//
// FIXME: the head display is not built yet. Until it is, Render keeps the
// last position it was given and draws nothing.
#include "engine/VLMath.h"

namespace GUI {

class CHeadSay {
public:
    // Metres; the GUI draws in unscaled screen pixels meanwhile.
    void Render(const D3DXVECTOR3& position)
    {
        m_vLastPos = position;
        ++m_nRenderCount;
    }
    const D3DXVECTOR3& GetLastPos() const { return m_vLastPos; }
    int GetRenderCount() const { return m_nRenderCount; }

private:
    D3DXVECTOR3 m_vLastPos{0.0f, 0.0f, 0.0f};
    int m_nRenderCount = 0;
};

} // namespace GUI
