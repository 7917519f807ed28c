/*
 * Turns mouse input over a four-frame picture into clicks and draws a caption on it. MouseRun
 * keeps the press in m_bPressed and changes the picture through SetState; a release after a press
 * goes to DoClick, which plays the sound, calls a handler and may dismiss the form. A file-wide
 * pointer holds the last lit button, so that lighting one turns the one before back to normal.
 */
#include "gui/controls/CTextButton.h"

#include "app/CGameApp.h"
#include "engine/VLInput.h"
#include "gui/core/CForm.h"
#include "gui/draw/CGuiFont.h"
#include "tables/CRawDataSet.h"

#include <algorithm>

namespace GUI {
namespace {

// A second press within the double-click time comes as a double click
// instead of a press; the button takes it as a press all the same, so two
// quick clicks are two clicks (a key of the soft keyboard typed twice, a
// window opened and closed again).
constexpr uint32_t kAnyLeftPress = Vexlor::VL_MOUSE_LDOWN | Vexlor::VL_MOUSE_LDBCLICK;
constexpr uint8_t kFlashAlpha = 128;

CTextButton* g_pHotButton = nullptr;

// The dark line on the right of the sample's button pictures.
constexpr int kButtonRim = 2;

} // namespace

CTextButton::CTextButton(CForm& frmOwn) : CCompent(frmOwn), m_Image(this, 4) {}

CTextButton::CTextButton(const CTextButton& rhs) : CCompent(rhs), m_Image(this, 4) { _CopyOwn(rhs); }

CTextButton::~CTextButton()
{
    // SetState calls into the hot button, so the pointer must not outlive it.
    if (g_pHotButton == this)
        g_pHotButton = nullptr;
}

bool CTextButton::CopyFrom(const CGuiData* pSrc)
{
    if (!CCompent::CopyFrom(pSrc))
        return false;
    _CopyOwn(static_cast<const CTextButton&>(*pSrc));
    return true;
}

void CTextButton::_CopyOwn(const CTextButton& src)
{
    evtMouseClick = src.evtMouseClick;
    evtMouseDownContinue = src.evtMouseDownContinue;
    m_strCaption = src.m_strCaption;
    m_dwTextColor = src.m_dwTextColor;
    m_Image.Copy(src.m_Image);
    m_bPressed = src.m_bPressed;
    m_nModalResult = src.m_nModalResult;
    m_nFlashCycle = src.m_nFlashCycle;
}

bool CTextButton::LoadImage(const char* file, int w, int h, int x, int y, bool bHorizontal)
{
    const int texture = GetTextureID(file);
    if (texture == -1)
        return false;
    // The frames lie in one strip: with w 32 and a start at 0, a horizontal strip is read at 0,
    // 32, 64 and 96.
    for (int frame = 0; frame < m_Image.GetMax(); ++frame) {
        m_Image.SetImage(frame, texture, x, y, w, h, 0.0f, 0.0f);
        if (bHorizontal)
            x += w;
        else
            y += h;
    }
    return true;
}

void CTextButton::Render()
{
    const uint32_t now = CGameApp::GetCurTick();
    // The picture is translucent for the first half of each cycle, so 1000 gives 500 ms on and 500
    // ms off. A cycle of 0 turns flashing off and must be tested before the modulo.
    const bool flashing = m_nFlashCycle > 0 && m_bEnabled &&
                          now % static_cast<uint32_t>(m_nFlashCycle) < static_cast<uint32_t>(m_nFlashCycle / 2);
    if (flashing)
        m_Image.RenderAlpha(GetX(), GetY(), kFlashAlpha);
    else
        m_Image.Render(GetX(), GetY());
    if (!m_strCaption.empty())
        CGuiFont::I().Render(m_strCaption.c_str(), GetX(), _CaptionTop(), m_dwTextColor);
}

int CTextButton::_CaptionTop()
{
    // A height of 24 and a text of 12 leave 10, so the caption starts 5 down. A text taller than
    // the button starts at its top edge.
    const int room = GetHeight() - kButtonRim - CGuiFont::I().GetHeight(m_strCaption.c_str());
    return GetY() + std::max(room / 2, 0);
}

void CTextButton::Refresh()
{
    CCompent::Refresh();
    m_Image.Refresh();
}

bool CTextButton::MouseRun(int x, int y, uint32_t dwKey)
{
    if (!IsShowAndEnabled())
        return false;
    // m_bPressed is not touched here, so coming back with it still set shows the pressed frame
    // again.
    if (!InRectDrag(x, y, dwKey)) {
        SetState(stNormal);
        return m_bMouseIn;
    }
    if (dwKey & Vexlor::VL_MOUSE_LUP) {
        if (m_bPressed) {
            // State is settled before DoClick, because the handler may run any code and the form
            // may be dismissed.
            m_bPressed = false;
            SetState(stNormal);
            DoClick();
            return true;
        }
        m_bPressed = false;
    }
    if (dwKey & kAnyLeftPress) {
        m_bPressed = true;
        SetState(stPress);
    } else {
        SetState(m_bPressed ? stPress : stOver);
    }
    return true;
}

void CTextButton::SetState(int state)
{
    // The state number doubles as the frame number in the picture.
    if (m_Image.GetFrame() == state)
        return;
    if (state == stOver || state == stPress) {
        // A disabled button is left alone so that it keeps its disabled frame. The nested call
        // sets the normal state and so never reaches this block again.
        if (g_pHotButton && g_pHotButton != this && g_pHotButton->GetIsEnabled()) {
            CTextButton* old = g_pHotButton;
            old->m_bPressed = false;
            old->SetState(stNormal);
        }
        g_pHotButton = this;
    }
    m_Image.SetFrame(state);
}

void CTextButton::SetIsEnabled(bool v)
{
    m_bEnabled = v;
    SetState(v ? stNormal : stDisabled);
}

void CTextButton::DoClick()
{
    if (g_pGameApp)
        g_pGameApp->PlaySound(kClickSound);
    // The button's own handler wins; the form's is called only without one and also receives the
    // modal result.
    if (evtMouseClick)
        evtMouseClick(this, GetX(), GetY(), Vexlor::VL_MOUSE_LUP);
    else if (m_pForm && m_pForm->evtEntrustMouseEvent)
        m_pForm->evtEntrustMouseEvent(this, m_nModalResult, GetX(), GetY(), Vexlor::VL_MOUSE_LUP);
    // A moved button has still called its handler, but the form's result stays untouched.
    if (m_bMoved || !m_pForm)
        return;
    m_pForm->SetModalResult(m_nModalResult);
    // A result of 0 is stored on the form yet leaves it open.
    if (m_nModalResult != 0)
        m_pForm->Dismiss();
}

void CTextButton::FrameMove(uint32_t)
{
    // Repeats with each FrameMove while the conditions hold, so the handler must expect many calls
    // for one press.
    if (m_bEnabled && evtMouseDownContinue && g_pGameApp && g_pGameApp->IsMouseContinue(0) && m_bMouseIn)
        evtMouseDownContinue(this);
}

CTextButton* CTextButton::GetHotButton() { return g_pHotButton; }

std::string CentredCaption(const std::string& caption, const CTextButton& button)
{
    const int space = CGuiFont::I().GetWidth(" ");
    const int room = button.GetWidth() - kButtonRim - CGuiFont::I().GetWidth(caption.c_str());
    if (space <= 0 || room <= 0)
        return caption;
    // Rounds to the nearest number of spaces for half the room: a room of 60 and a space of 8 give
    // 68 / 16 = 4, where plain halving would give 3. The test above keeps a space width of 0 out
    // of the division.
    const int spaces = (room + space) / (2 * space);
    return std::string(static_cast<size_t>(spaces), ' ') + caption;
}

} // namespace GUI
