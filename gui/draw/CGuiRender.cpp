/*
 * Draws the GUI's sprites, filled rectangles and outlines through one engine sprite, and holds the
 * client size and coordinate factors the rest of the GUI reads. Every draw ends in _Draw, which
 * cuts the source rectangle to the active clip rectangle before handing it on. SetScreen computes
 * the factors and then lets fonts, IME input and forms follow, while the registered device
 * handlers pass a lost or reset device on to the sprite. Until Init has made the sprite, drawing
 * does nothing.
 */
#include "gui/draw/CGuiRender.h"

#include "base/LG.h"
#include "engine/UIClip.h"
#include "engine/VLRender.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CImeInput.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/TexturesAndColors.h"
#include "platform/Window.h"
#include "tables/CRawDataSet.h"

namespace GUI {
namespace {

// Fills and outlines stretch one texel of the frame texture.
constexpr Vexlor::VLRectF kTexel{0.0f, 0.0f, 1.0f, 1.0f};
// The source is one texel wide, so a scale is also a length in pixels: 2.0 draws a stroke two
// pixels thick.
constexpr float kStroke = 2.0f;

// A free function, since the engine is given a plain function pointer; it forwards to the one
// renderer. OnResetDevice does the same.
long OnLostDevice()
{
    CGuiRender::I().LostDevice();
    return 1;
}

long OnResetDevice()
{
    CGuiRender::I().ResetDevice();
    return 1;
}

} // namespace

CGuiRender& CGuiRender::I()
{
    static CGuiRender s_render;
    return s_render;
}

bool CGuiRender::Init()
{
    m_pSprite = Vexlor::VLSprite::Create(Vexlor::g_Render.GetDevice());
    // Only the ids are kept; the texture itself is looked up by id at each draw.
    m_nFrameTexture = GetTextureID("texture/ui/frame.tga");
    m_nOutlineTexture = GetTextureID("texture/ui/outline.tga");
    return true;
}

void CGuiRender::RegisterDeviceProc()
{
    Vexlor::lwRegisterOutputLoseDeviceProc(&OnLostDevice);
    Vexlor::lwRegisterOutputResetDeviceProc(&OnResetDevice);
}

void CGuiRender::LostDevice()
{
    if (m_pSprite && m_pSprite->OnLostDevice() < 0)
        LG("error", "msglost\n");
}

void CGuiRender::ResetDevice()
{
    if (m_pSprite && m_pSprite->OnResetDevice() < 0)
        LG("error", "msgreset\n");
}

void CGuiRender::SetScreen(int nWidth, int nHeight, bool bFullScreen)
{
    m_bFullScreen = bFullScreen;
    platform::RECT client;
    // The client area can be smaller than the video mode in a window. It is what GetScreenWidth
    // and GetScreenHeight report, and so what tips and hints are fitted into.
    if (platform::GetClientRect(GetAppHWND(), &client)) {
        m_nClientWidth = client.right - client.left;
        m_nClientHeight = client.bottom - client.top;
    } else {
        LG("setscreen", "no application window; the client area is taken as %d x %d\n", nWidth, nHeight);
        m_nClientWidth = nWidth;
        m_nClientHeight = nHeight;
    }
    m_fDrawX = static_cast<float>(nWidth) / kDesignWidth;
    m_fDrawY = static_cast<float>(nHeight) / kDesignHeight;
    m_fScreenX = m_fDrawX;
    m_fScreenY = m_fDrawY;
    if (!bFullScreen && nHeight > 0)
        m_fScreenY = m_fDrawY - static_cast<float>(nHeight - m_nClientHeight) / static_cast<float>(nHeight);
    // The design ratios cancel out and only the missing share of the height remains. A mode of 768
    // with a client height of 576 lacks 192 / 768 = 0.25, so the factor is 0.75; in full screen it
    // is 1.0.
    m_fScreenY = 1.0f - (m_fDrawY - m_fScreenY);
    m_fScreenX = 1.0f;
    m_fDrawX = 1.0f;
    m_fDrawY = 1.0f;
    LG("setscreen", "Screen:%f, %f Draw:%f, %f ScreenSize: %d, %d  ClientSize: %d, %d  IsFull: %d\n", m_fScreenX,
       m_fScreenY, m_fDrawX, m_fDrawY, nWidth, nHeight, m_nClientWidth, m_nClientHeight, bFullScreen ? 1 : 0);
    // Saved after the last change, so that SetScreenScale(true) brings back exactly these values.
    m_fSavedScreenX = m_fScreenX;
    m_fSavedScreenY = m_fScreenY;
    m_fSavedDrawX = m_fDrawX;
    m_fSavedDrawY = m_fDrawY;
    // The followers run last, so whatever they read from this object already belongs to the new
    // screen.
    CGuiFont::I().CreateFonts(nWidth, nHeight);
    CImeInput::I().SetScreen(bFullScreen, kDesignWidth, kDesignHeight);
    CFormMgr::I().SetScreen();
}

void CGuiRender::SetScreenScale(bool bRestore)
{
    m_fScreenX = bRestore ? m_fSavedScreenX : 1.0f;
    m_fScreenY = bRestore ? m_fSavedScreenY : 1.0f;
    m_fDrawX = bRestore ? m_fSavedDrawX : 1.0f;
    m_fDrawY = bRestore ? m_fSavedDrawY : 1.0f;
}

void CGuiRender::ScreenConvert(int& x, int& y) const
{
    x = static_cast<int>(static_cast<float>(x) * m_fDrawX);
    y = static_cast<int>(static_cast<float>(y) * m_fDrawY);
}

void CGuiRender::ScreenToUI(int& x, int& y) const
{
    // The reverse direction divides: with a vertical factor of 0.75, a mouse y of 300 becomes 400.
    x = static_cast<int>(static_cast<float>(x) / m_fScreenX);
    y = static_cast<int>(static_cast<float>(y) / m_fScreenY);
}

void CGuiRender::SetClipRect(int left, int top, int width, int height)
{
    Vexlor::ui::UIClip::Instance().SetClipRect(left, top, width, height);
}

void CGuiRender::ResetClipRect() { Vexlor::ui::UIClip::Instance().Reset(); }

void CGuiRender::RenderSprite(int x, int y, const stGuiFrame& frame) { RenderSpriteColor(x, y, frame, frame.dwColor); }

void CGuiRender::RenderSpriteColor(int x, int y, const stGuiFrame& frame, uint32_t color)
{
    const Vexlor::VLTexture* texture = GetTexture(frame.nTexture, false);
    if (!texture)
        return;
    ScreenConvert(x, y);
    // Edges in texels, not a size: nX 32 with nWidth 16 gives 32 to 48.
    const Vexlor::VLRectF source{static_cast<float>(frame.nX), static_cast<float>(frame.nY),
                                 static_cast<float>(frame.nX + frame.nWidth),
                                 static_cast<float>(frame.nY + frame.nHeight)};
    _Draw(texture, source, frame.fScaleX * m_fDrawX, frame.fScaleY * m_fDrawY, static_cast<float>(x),
          static_cast<float>(y), color);
}

void CGuiRender::FillFrame(int x1, int y1, int x2, int y2, uint32_t color)
{
    ScreenConvert(x1, y1);
    ScreenConvert(x2, y2);
    // The size is the difference of the converted corners, so x2 and y2 are exclusive: 10 to 30
    // fills 20 pixels, and a rectangle starting at 30 joins without a gap.
    _DrawTexel(x1, y1, static_cast<float>(x2 - x1), static_cast<float>(y2 - y1), color);
}

void CGuiRender::LineFrame(int x1, int y1, int x2, int y2, uint32_t color)
{
    ScreenConvert(x1, y1);
    ScreenConvert(x2, y2);
    const float w = static_cast<float>(x2 - x1);
    const float h = static_cast<float>(y2 - y1);
    _DrawTexel(x1, y1, w, kStroke, color);
    _DrawTexel(x1, y1, kStroke, h, color);
    _DrawTexel(x1, y2, w, kStroke, color);
    // Starts two pixels lower to close the corner with the bottom stroke. For y1 10 and y2 50 it
    // runs from 12 to 52, and the bottom stroke covers 50 to 52.
    _DrawTexel(x2 - 2, y1 + 2, kStroke, h, color);
}

void CGuiRender::_DrawTexel(int x, int y, float scaleX, float scaleY, uint32_t color)
{
    if (const Vexlor::VLTexture* texture = GetTexture(m_nFrameTexture, false))
        _Draw(texture, kTexel, scaleX, scaleY, static_cast<float>(x), static_cast<float>(y), color);
}

void CGuiRender::_Draw(const Vexlor::VLTexture* pTexture, Vexlor::VLRectF source, float scaleX, float scaleY,
                       float x, float y, uint32_t color)
{
    if (!m_pSprite)
        return;
    const Vexlor::ui::UIClip& clip = Vexlor::ui::UIClip::Instance();
    if (clip.GetClipState()) {
        // Clipping divides by both scales, so zero and negative ones leave here. The negated form
        // also catches NaN, which a test for <= 0 would let through.
        if (!(scaleX > 0.0f) || !(scaleY > 0.0f))
            return;
        const Vexlor::ui::UIClipRect& r = clip.GetClipRect();
        // The far edges are fixed before x and y move, because the cuts further down still need
        // the unclipped extent.
        const float right = x + (source.right - source.left) * scaleX;
        const float bottom = y + (source.bottom - source.top) * scaleY;
        if (x >= r.right || y >= r.bottom || right <= r.left || bottom <= r.top)
            return;
        // Ten texels at scale 4 from x 100 cover 100 to 140. With the clip's left at 108, the
        // source loses 8 / 4 = 2 texels and x becomes 108; the remaining 8 texels still end at
        // 140.
        if (x < r.left) {
            source.left += (r.left - x) / scaleX;
            x = static_cast<float>(r.left);
        }
        if (y < r.top) {
            source.top += (r.top - y) / scaleY;
            y = static_cast<float>(r.top);
        }
        // Only the source shrinks here, as the position does not depend on the far edge. With the
        // clip's right at 130, the same sprite loses 10 / 4 = 2.5 texels.
        if (right > r.right)
            source.right -= (right - r.right) / scaleX;
        if (bottom > r.bottom)
            source.bottom -= (bottom - r.bottom) / scaleY;
    }
    m_pSprite->Draw(pTexture, source, scaleX, scaleY, x, y, color);
}

} // namespace GUI
