#include "gui/controls/CTitle.h"

#include "app/CGameApp.h"
#include "gui/draw/CGuiFont.h"

#include <algorithm>

namespace GUI {

bool CTitle::CopyFrom(const CGuiData* pSrc)
{
    if (!CCompent::CopyFrom(pSrc))
        return false;
    const auto* src = static_cast<const CTitle*>(pSrc);
    m_Image.Copy(src->m_Image);
    m_nFont = src->m_nFont;
    m_strCaption = src->m_strCaption;
    m_dwColor = src->m_dwColor;
    m_nTextOffset = src->m_nTextOffset;
    m_byAlpha = src->m_byAlpha;
    m_dwEndTime = src->m_dwEndTime;
    m_nLeftX = src->m_nLeftX;
    m_nMiddleX = src->m_nMiddleX;
    m_nRightX = src->m_nRightX;
    m_nPicY = src->m_nPicY;
    m_nTextY = src->m_nTextY;
    return true;
}

void CTitle::Init()
{
    m_dwColor &= 0x00FFFFFFu;
    m_byAlpha = 0;
    m_dwEndTime = 0;
}

void CTitle::SetCaption(const char* str)
{
    m_strCaption = str ? str : "";
    m_dwEndTime = CGameApp::GetCurTick() + static_cast<uint32_t>(kShowTime);
    m_byAlpha = 255;
    // A font that does not exist places the banner as for an empty text.
    int w = 0;
    int h = 0;
    CGuiFont::I().GetFontSize(m_nFont, m_strCaption.c_str(), w, h);
    const int windowWidth = g_pGameApp ? g_pGameApp->GetWindowWidth() : 0;
    const int windowHeight = g_pGameApp ? g_pGameApp->GetWindowHeight() : 0;
    const int leftWidth = m_Image.GetWidth(tfLeft);
    m_nLeftX = (windowWidth - w) / 2 - leftWidth;
    m_nMiddleX = m_nLeftX + leftWidth;
    if (const stGuiFrame* middle = m_Image.GetImage(tfMiddle))
        m_Image.SetFrameScale(tfMiddle, w, middle->nHeight);
    m_nRightX = (windowWidth + w) / 2;
    m_nPicY = (windowHeight - m_Image.GetHeight(tfLeft)) / 3;
    m_nTextY = m_nPicY + m_nTextOffset;
}

void CTitle::Render()
{
    const uint32_t now = CGameApp::GetCurTick();
    const int32_t left = static_cast<int32_t>(m_dwEndTime - now);
    if (left < 0)
        return;
    // A tick from before SetCaption (a clock set back) shows the banner whole.
    m_byAlpha = static_cast<uint8_t>(static_cast<double>(std::min(left, kShowTime)) * 255.0 / kShowTime);
    m_Image.SetAlpha(m_byAlpha);
    m_Image.RenderFrame(tfMiddle, m_nMiddleX, m_nPicY);
    m_Image.RenderFrame(tfLeft, m_nLeftX, m_nPicY);
    m_Image.RenderFrame(tfRight, m_nRightX, m_nPicY);
    // A black ring round the letters, fading with them, keeps them apart from
    // the band and the world showing through it as both fade.
    const uint32_t alpha = static_cast<uint32_t>(m_byAlpha) << 24;
    CGuiFont::I().RenderOutline(m_nFont, m_strCaption.c_str(), m_nMiddleX, m_nTextY,
                                (m_dwColor & 0x00FFFFFFu) | alpha, alpha);
}

} // namespace GUI
