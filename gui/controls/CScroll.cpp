/*
 * Turns button clicks, thumb drags, track presses, the wheel and keys into a position in m_Range,
 * then places the thumb from it and tells the owner through evtChange. The parts report to static
 * handlers, which find their bar through the parent link that _Bind sets. Init supplies the
 * track's start and length, on which both directions of the pixel mapping depend. The held button
 * and its repeat time are shared by all bars: MouseRun sets them and FrameMove steps the bar that
 * owns the button.
 */
#include "gui/controls/CScroll.h"

#include "engine/VLInput.h"
#include "gui/controls/BarHint.h"
#include "gui/controls/CDragTitle.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CDrag.h"
#include "gui/draw/CGuiFont.h"
#include "platform/WinMsg.h"

#include <algorithm>

namespace GUI {
namespace {

constexpr int kThumbOverCursor = 1;
constexpr int kThumbCursorHorizontal = 5;
constexpr int kThumbCursorVertical = 4;

// The step button held on a bar and when it repeats next (0: not yet
// counting); a mouse event reaching the bar ends the hold.
CTextButton* g_pHeld = nullptr;
uint32_t g_dwRepeat = 0;

// The low bound wins when the bounds cross: Clamp(5, 0, -3) gives 0.
int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

} // namespace

CScroll::CScroll(CForm& frmOwn)
    : CCompent(frmOwn), m_Image(this, 1), m_pBack(new CTextButton(frmOwn)), m_pForward(new CTextButton(frmOwn)),
      m_pThumb(new CDragTitle(frmOwn))
{
    _Bind();
}

CScroll::CScroll(const CScroll& rhs)
    : CCompent(rhs), m_Image(this, 1), m_pBack(static_cast<CTextButton*>(rhs.m_pBack->Clone())),
      m_pForward(static_cast<CTextButton*>(rhs.m_pForward->Clone())),
      m_pThumb(static_cast<CDragTitle*>(rhs.m_pThumb->Clone()))
{
    _CopyOwn(rhs);
    // The cloned parts need this bar as their parent, since _Of looks there to decide which bar a
    // click or drag moves.
    _Bind();
}

// Drops the shared pointer so that it does not outlive this bar's buttons. The pointers are only
// compared, not followed.
CScroll::~CScroll()
{
    if (g_pHeld == m_pBack || g_pHeld == m_pForward)
        g_pHeld = nullptr;
}

bool CScroll::CopyFrom(const CGuiData* pSrc)
{
    if (!CCompent::CopyFrom(pSrc))
        return false;
    // The cast takes the source to be a CScroll once the base copy has accepted it.
    const auto& src = static_cast<const CScroll&>(*pSrc);
    _CopyOwn(src);
    m_pBack->CopyFrom(src.m_pBack);
    m_pForward->CopyFrom(src.m_pForward);
    m_pThumb->CopyFrom(src.m_pThumb);
    _Bind();
    return true;
}

// The owner's handler is copied too, so the copy reports to the same function, with itself as the
// sender. The range comes with its position and track size.
void CScroll::_CopyOwn(const CScroll& src)
{
    evtChange = src.evtChange;
    m_Image.Copy(src.m_Image);
    m_nStyle = src.m_nStyle;
    m_Range = src.m_Range;
    m_nTrackStart = src.m_nTrackStart;
    m_fPageSize = src.m_fPageSize;
    m_bAutoHide = src.m_bAutoHide;
    m_nThumbLow = src.m_nThumbLow;
    m_nThumbHigh = src.m_nThumbHigh;
}

// Can run repeatedly, as CopyFrom does on a bar already bound. No handler is needed for the end of
// a drag, because each move has already updated the position.
void CScroll::_Bind()
{
    m_pBack->SetParent(this);
    m_pForward->SetParent(this);
    m_pThumb->SetParent(this);
    m_pBack->evtMouseClick = _OnBackClick;
    m_pForward->evtMouseClick = _OnForwardClick;
    if (CDrag* drag = m_pThumb->GetDrag()) {
        drag->SetOverCursor(kThumbOverCursor);
        drag->SetIsMove(true);
        drag->SetIsSnap(false);
        drag->evtMouseDragBegin = _ThumbBegin;
        drag->evtMouseDragMove = _ThumbMove;
        drag->evtMouseDragEnd = nullptr;
    }
}

CScroll* CScroll::_Of(CGuiData* pPart) { return pPart ? dynamic_cast<CScroll*>(pPart->GetParent()) : nullptr; }

void CScroll::_OnBackClick(CGuiData* pSender, int, int, uint32_t)
{
    if (CScroll* bar = _Of(pSender))
        bar->StepBack();
}

void CScroll::_OnForwardClick(CGuiData* pSender, int, int, uint32_t)
{
    if (CScroll* bar = _Of(pSender))
        bar->StepForward();
}

// The range's size is the thumb's free travel, not the whole track. A vertical bar 200 high with
// buttons of 16 and a thumb of 20 puts the forward button at 185, the track start at 16 and the
// size at 148. Changing the size of the bar or of a part calls for another Init.
void CScroll::Init()
{
    CDrag* drag = m_pThumb->GetDrag();
    if (_IsHorizontal()) {
        if (drag)
            drag->SetDragCursor(kThumbCursorHorizontal);
        m_pForward->SetPos(GetWidth() - m_pForward->GetWidth() + 1, 0);
        m_Range.SetSize(
            static_cast<float>(GetWidth() - m_pBack->GetWidth() - m_pForward->GetWidth() - m_pThumb->GetWidth()));
        m_nTrackStart = m_pBack->GetWidth();
    } else {
        if (drag)
            drag->SetDragCursor(kThumbCursorVertical);
        m_pForward->SetPos(0, GetHeight() - m_pForward->GetHeight() + 1);
        m_Range.SetSize(static_cast<float>(GetHeight() - m_pBack->GetHeight() - m_pForward->GetHeight() -
                                           m_pThumb->GetHeight()));
        m_nTrackStart = m_pBack->GetHeight();
    }
}

void CScroll::Refresh()
{
    CCompent::Refresh();
    m_Image.Refresh();
    m_pBack->Refresh();
    m_pForward->Refresh();
    m_pThumb->Refresh();
    PlaceThumb();
}

// Moves only the thumb and does not call evtChange. With a track start of 16, a size of 148 and
// position 50 in a range of 0 to 100, the pixel is 74 and the thumb stands at 90 within the bar.
void CScroll::PlaceThumb()
{
    const int offset = m_nTrackStart + m_Range.GetPixel();
    if (_IsHorizontal())
        m_pThumb->SetPos(offset, 0);
    else
        m_pThumb->SetPos(0, offset);
    m_pThumb->Refresh();
}

void CScroll::Render()
{
    m_Image.Render(GetX(), GetY());
    for (CTextButton* button : {m_pBack, m_pForward})
        if (button->GetIsShow())
            button->Render();
    if (m_pThumb->GetIsShow())
        m_pThumb->DragRender();
}

bool CScroll::MouseRun(int x, int y, uint32_t dwKey)
{
    if (!IsShowAndEnabled())
        return false;
    // Cleared before the hit test, so an event outside the rectangle also ends a hold, even one
    // begun on another bar.
    g_pHeld = nullptr;
    if (!InRect(x, y))
        return false;
    if (dwKey & Vexlor::VL_MOUSE_LDOWN)
        for (CTextButton* button : {m_pBack, m_pForward})
            if (button->IsShowAndEnabled() && button->InRect(x, y)) {
                g_pHeld = button;
                // Zero makes the next FrameMove start the delay from its own time.
                g_dwRepeat = 0;
            }
    if (m_pBack->MouseRun(x, y, dwKey) || m_pForward->MouseRun(x, y, dwKey))
        return true;
    // Past this point the event is a left press on the bare track; other events inside the bar are
    // taken without moving it.
    if (m_pThumb->MouseRun(x, y, dwKey) || !(dwKey & Vexlor::VL_MOUSE_LDOWN))
        return true;
    if (_IsHorizontal()) {
        if (x > m_pThumb->GetX2())
            m_Range.PageForward(m_fPageSize);
        else if (x < m_pThumb->GetX())
            m_Range.PageBack(m_fPageSize);
    } else {
        if (y > m_pThumb->GetY2())
            m_Range.PageForward(m_fPageSize);
        else if (y < m_pThumb->GetY())
            m_Range.PageBack(m_fPageSize);
    }
    // The results of the paging calls are ignored, so the owner is told even when the position
    // already stood at its end.
    PlaceThumb();
    _Changed();
    return true;
}

void CScroll::FrameMove(uint32_t dwTime)
{
    // Only this bar's own buttons: with several bars shown, each would
    // otherwise step the one held button once per tick.
    if (!m_bEnabled || !g_pHeld || (g_pHeld != m_pBack && g_pHeld != m_pForward))
        return;
    if (g_dwRepeat == 0) {
        g_dwRepeat = dwTime + kFirstRepeatMs;
        return;
    }
    // The signed difference stays negative during the first delay and survives a wrap of the tick
    // counter. If counting starts at 1000, g_dwRepeat is 1800 and the first repeat comes at 1831
    // or later; the next needs at least 1862.
    if (static_cast<int32_t>(dwTime - g_dwRepeat) <= kRepeatMs)
        return;
    g_dwRepeat = dwTime;
    if (g_pHeld == m_pBack)
        StepBack();
    else
        StepForward();
}

// The wheel is taken even when the position is already at its end or the delta is 0, but evtChange
// runs only after a move.
bool CScroll::MouseScroll(int nScroll)
{
    if (!IsShowAndEnabled())
        return false;
    if (nScroll < 0)
        _Moved(m_Range.PageForward(m_fPageSize));
    else if (nScroll >= 1)
        _Moved(m_Range.PageBack(m_fPageSize));
    return true;
}

// A key from the list counts as handled and reaches evtChange even when the position does not
// change. Other keys return false before anything is touched.
bool CScroll::OnKeyDown(int key)
{
    if (!m_bEnabled)
        return false;
    switch (key) {
    case platform::VK_PRIOR: m_Range.PageBack(m_fPageSize); break;
    case platform::VK_NEXT: m_Range.PageForward(m_fPageSize); break;
    case platform::VK_END: m_Range.SetPosition(m_Range.GetMax()); break;
    case platform::VK_HOME: m_Range.SetPosition(m_Range.GetMin()); break;
    case platform::VK_UP: m_Range.StepBack(); break;
    case platform::VK_DOWN: m_Range.StepForward(); break;
    default: return false;
    }
    PlaceThumb();
    _Changed();
    return true;
}

void CScroll::SetAlpha(uint8_t alpha)
{
    m_Image.SetAlpha(alpha);
    m_pThumb->SetAlpha(alpha);
    m_pBack->SetAlpha(alpha);
    m_pForward->SetAlpha(alpha);
}

void CScroll::RenderHint(int x, int y)
{
    const std::string text =
        m_strHint.empty()
            ? FormatBarHint("%.02f/%.02f/%.02f", m_Range.GetMin(), m_Range.GetPosition(), m_Range.GetMax())
            : FormatBarHint("%s:%.02f/%.02f/%.02f", m_strHint.c_str(), m_Range.GetMin(), m_Range.GetPosition(),
                            m_Range.GetMax());
    CGuiFont::I().RenderTip(text.c_str(), x + 40, y);
}

void CScroll::Reset()
{
    m_Range.SetPixel(0.0f);
    PlaceThumb();
}

CGuiData* CScroll::GetHintCompent(int x, int y) { return m_bShow && InRect(x, y) ? this : nullptr; }

bool CScroll::SetRange(float min, float max)
{
    m_Range.SetRange(min, max);
    // The limits are read back from the range because it raises a max that is below min; the
    // arguments could give a negative span.
    if (m_bAutoHide)
        SetIsShow(m_Range.GetMax() - m_Range.GetMin() > 0.0f);
    return true;
}

void CScroll::SetStyle(int style)
{
    if (style == m_nStyle)
        return;
    m_nStyle = style;
    // Puts the thumb on the new axis; the track's start and length still come from the last Init.
    Refresh();
}

bool CScroll::StepBack() { return _Moved(m_Range.StepBack()); }

bool CScroll::StepForward() { return _Moved(m_Range.StepForward()); }

bool CScroll::_Moved(bool moved)
{
    if (moved) {
        PlaceThumb();
        _Changed();
    }
    return moved;
}

void CScroll::_Changed()
{
    if (evtChange)
        evtChange(this);
}

// Computes how far the drag may go, as offsets from where the thumb stands now. With the back
// button ending at 116, the thumb from 150 to 170 and the forward button starting at 285, the
// limits are -34 and 115. The call to _ThumbMove applies them to the first event too.
void CScroll::_ThumbBegin(CGuiData* pSender, int x, int y, uint32_t dwKey)
{
    CScroll* bar = _Of(pSender);
    if (!bar)
        return;
    if (bar->_IsHorizontal()) {
        bar->m_nThumbLow = bar->m_pBack->GetX2() - pSender->GetX();
        bar->m_nThumbHigh = bar->m_pForward->GetX() - pSender->GetX2();
    } else {
        bar->m_nThumbLow = bar->m_pBack->GetY2() - pSender->GetY();
        bar->m_nThumbHigh = bar->m_pForward->GetY() - pSender->GetY2();
    }
    _ThumbMove(pSender, x, y, dwKey);
}

void CScroll::_ThumbMove(CGuiData* pSender, int, int, uint32_t)
{
    CScroll* bar = _Of(pSender);
    if (!bar)
        return;
    if (bar->_IsHorizontal()) {
        // The cross axis is held at 0 so the thumb stays on its track. The clamped offset is
        // written back to CDrag and added to the thumb's own coordinate, which serves as the start
        // of the drag, so PlaceThumb is not called here.
        CDrag::SetDragY(0);
        CDrag::SetDragX(Clamp(CDrag::GetDragX(), bar->m_nThumbLow, bar->m_nThumbHigh));
        bar->_SetThumbPixel(CDrag::GetDragX() + pSender->GetX());
    } else {
        CDrag::SetDragX(0);
        CDrag::SetDragY(Clamp(CDrag::GetDragY(), bar->m_nThumbLow, bar->m_nThumbHigh));
        bar->_SetThumbPixel(CDrag::GetDragY() + pSender->GetY());
    }
}

// Takes a coordinate in the same space as GetX and GetY. For a vertical bar at 100 with a track
// start of 16, pixel 190 becomes 74 on the track. The owner is told on each call, moved or not.
void CScroll::_SetThumbPixel(int pixel)
{
    const int origin = m_nTrackStart + (_IsHorizontal() ? GetX() : GetY());
    m_Range.SetPixel(static_cast<float>(pixel - origin));
    _Changed();
}

CTextButton* CScroll::GetHeldButton() { return g_pHeld; }

bool CScroll::ScrollFromOwner(CGuiData& owner, int nScroll)
{
    if (!owner.IsShowAndEnabled())
        return false;
    if (owner.GetIsMouseIn())
        MouseScroll(nScroll);
    // Depends only on the mouse being in the owner, so the wheel counts as taken even if the bar
    // itself refused it.
    return owner.GetIsMouseIn();
}

} // namespace GUI
