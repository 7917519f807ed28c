/*
 * Draws the box picture with its caption and turns a press and release into a toggle. Refresh
 * measures the picture and the text, and Render uses the stored offsets, so a new caption needs a
 * Refresh before its hit area fits. SetIsChecked keeps the flag and the picture frame in step.
 */
#include "gui/controls/CCheckBox.h"

#include "engine/VLInput.h"
#include "gui/draw/CGuiFont.h"

namespace GUI {

CCheckBox::CCheckBox(CForm& frmOwn) : CCompent(frmOwn), m_Image(this, 2) {}

CCheckBox::CCheckBox(const CCheckBox& rhs) : CCompent(rhs), m_Image(this, 2) { _CopyOwn(rhs); }

bool CCheckBox::CopyFrom(const CGuiData* pSrc)
{
    if (!CCompent::CopyFrom(pSrc))
        return false;
    _CopyOwn(static_cast<const CCheckBox&>(*pSrc));
    return true;
}

void CCheckBox::_CopyOwn(const CCheckBox& src)
{
    evtCheckChange = src.evtCheckChange;
    m_dwTextColor = src.m_dwTextColor;
    m_Image.Copy(src.m_Image);
    m_strCaption = src.m_strCaption;
    m_bChecked = src.m_bChecked;
    m_bPressed = src.m_bPressed;
    m_nTextX = src.m_nTextX;
    m_nTextY = src.m_nTextY;
}

void CCheckBox::SetIsChecked(bool v)
{
    m_bChecked = v;
    m_Image.SetFrame(v ? 1 : 0);
}

void CCheckBox::Refresh()
{
    CCompent::Refresh();
    const stGuiFrame& box = *m_Image.GetImage(0);
    const float boxWidth = static_cast<float>(box.nWidth) * box.fScaleX;
    const float boxHeight = static_cast<float>(box.nHeight) * box.fScaleY;
    // Centres the text on the picture: a box 20 high and a font 12 high give an offset of 4.
    m_nTextY = static_cast<int>((boxHeight - static_cast<float>(CGuiFont::I().GetHeight("S"))) / 2.0f);
    if (m_strCaption.empty()) {
        m_nTextX = static_cast<int>(boxWidth);
        m_nX2 = m_nX1 + m_nTextX;
    } else {
        m_nTextX = static_cast<int>(boxWidth + kCaptionGap);
        m_nX2 = m_nX1 + m_nTextX + CGuiFont::I().GetWidth(m_strCaption.c_str());
    }
}

void CCheckBox::Render()
{
    m_Image.Render(GetX(), GetY());
    if (!m_strCaption.empty())
        CGuiFont::I().Render(m_strCaption.c_str(), GetX() + m_nTextX, GetY() + m_nTextY, m_dwTextColor);
}

bool CCheckBox::MouseRun(int x, int y, uint32_t dwKey)
{
    if (!IsShowAndEnabled())
        return false;
    if (!InRectDrag(x, y, dwKey)) {
        // Leaving the box drops the press, so coming back and releasing does not toggle it.
        m_bPressed = false;
        return m_bMouseIn;
    }
    if (m_bPressed && (dwKey & Vexlor::VL_MOUSE_LUP)) {
        m_bPressed = false;
        // The new state is set before the callback, so a handler reads it with GetIsChecked.
        SetIsChecked(!m_bChecked);
        if (evtCheckChange)
            evtCheckChange(this);
    } else if (dwKey & Vexlor::VL_MOUSE_LDOWN) {
        m_bPressed = true;
    }
    return true;
}

} // namespace GUI
