/*
 * Switches a filled bar on and off as frame ticks reach the next toggle time, and draws it in its
 * visible phases. Init supplies the bar's height, which is 0 until then.
 */
#include "gui/controls/CEditCaret.h"

#include "app/CGameApp.h"
#include "base/StringSet.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CGuiRender.h"
#include "platform/Caret.h"

namespace GUI {

namespace {

constexpr uint32_t kDefaultBlinkTime = 530;

} // namespace

CEditCaret::CEditCaret()
{
    const uint32_t system = platform::GetCaretBlinkTime();
    // An interval of 0 would toggle the caret on every frame.
    m_dwBlinkTime = system != 0 ? system : kDefaultBlinkTime;
}

void CEditCaret::Init()
{
    int w = 0;
    int h = 0;
    if (CGuiFont::I().GetFontSize(m_nFont, g_StringSet.GetString(kHeightMessage), w, h))
        m_nHeight = h;
}

void CEditCaret::Render()
{
    const uint32_t now = CGameApp::GetCurTick();
    // Ticks wrap around: compare by difference; 0 is the first frame.
    if (m_dwNextToggle == 0 || static_cast<int32_t>(now - m_dwNextToggle) >= 0) {
        // Counts from this frame: first drawn at tick 1000 with 530, the caret shows at once and
        // hides at the first frame from 1530 on.
        m_dwNextToggle = now + m_dwBlinkTime;
        m_bVisible = !m_bVisible;
    }
    if (m_bVisible)
        CGuiRender::I().FillFrame(m_nX, m_nY, m_nX + kWidth, m_nY + m_nHeight, m_dwColor);
}

} // namespace GUI
