#include "gui/core/CImeInput.h"

namespace GUI {

CImeInput& CImeInput::I()
{
    static CImeInput s_ime;
    return s_ime;
}

void CImeInput::SetScreen(bool bFullScreen, int nWidth, int nHeight)
{
    m_bFullScreen = bFullScreen;
    m_nScreenWidth = nWidth;
    m_nScreenHeight = nHeight;
}

} // namespace GUI
