/*
 * Keeps a list of declared fonts, turns it into engine fonts for the current screen width, and
 * sends the GUI's text drawing and measuring to them. AddFont only records; CreateFonts builds the
 * engine fonts from the records and makes the first one current. Calls that take an index check it
 * and do nothing when it is out of range, while the others work with the current font. Positions
 * pass through CGuiRender's conversion before the engine font draws.
 */
#include "gui/draw/CGuiFont.h"

#include "base/LG.h"
#include "engine/CVLResManger.h"
#include "engine/VLRender.h"
#include "gui/draw/CGuiRender.h"

namespace GUI {
namespace {

// Passed through to the engine font, which takes it as its quality.
constexpr int kFontQuality = 3;
// Compared for equality, not as a limit: a width of 800 takes size800, but 640 and 801 both take
// size.
constexpr int kNarrowScreen = 800;

} // namespace

CGuiFont& CGuiFont::I()
{
    static CGuiFont s_font;
    return s_font;
}

int CGuiFont::AddFont(const char* face, int style, int size800, int size)
{
    // A null face becomes an empty string, because a std::string must not be built from a null
    // pointer.
    m_Declarations.push_back(Declaration{face ? face : "", style, size800, size});
    return static_cast<int>(m_Declarations.size()) - 1;
}

void CGuiFont::CreateFonts(int nScreenWidth, int)
{
    // Only the engine fonts go; the declarations stay, so this can run again for each new screen
    // and the indexes start at 0 again.
    Clear();
    const bool narrow = nScreenWidth == kNarrowScreen;
    for (const Declaration& d : m_Declarations) {
        auto font = std::make_unique<Vexlor::CVLFont>();
        if (!font->CreateFont(&Vexlor::g_Render, d.face.c_str(), narrow ? d.size800 : d.size, kFontQuality,
                              static_cast<uint32_t>(d.style)))
            LG("ERROR", narrow ? "msgCreateFont\n" : "msgCreateFont2\n");
        font->BindingRes(&Vexlor::ResMgr);
        m_Fonts.push_back(std::move(font));
    }
    // Borrowed from m_Fonts, which owns the font, so Clear has to null it together with the list.
    m_pCurrent = m_Fonts.empty() ? nullptr : m_Fonts.front().get();
}

void CGuiFont::Reset()
{
    Clear();
    m_Declarations.clear();
}

bool CGuiFont::Clear()
{
    for (const auto& font : m_Fonts)
        font->ReleaseFont();
    m_Fonts.clear();
    m_pCurrent = nullptr;
    return true;
}

void CGuiFont::Render(const char* text, int x, int y, uint32_t color) { RenderScale(text, x, y, color, 1.0f); }

void CGuiFont::RenderScale(const char* text, int x, int y, uint32_t color, float scale)
{
    if (!m_pCurrent)
        return;
    CGuiRender::I().ScreenConvert(x, y);
    m_pCurrent->DrawText(text, x, y, color, scale);
}

void CGuiFont::RenderFont(int index, const char* text, int x, int y, uint32_t color)
{
    if (!_IsFont(index))
        return;
    CGuiRender::I().ScreenConvert(x, y);
    GetFont(index)->DrawText(text, x, y, color);
}

void CGuiFont::RenderShadow(int index, const char* text, int x, int y, uint32_t color, uint32_t shadow)
{
    if (!_IsFont(index))
        return;
    CGuiRender::I().ScreenConvert(x, y);
    // The shadow's position and colour go before the text's. The offset is added after the
    // conversion, so it stays one pixel whatever the draw factor.
    GetFont(index)->DrawTextShadow(text, x + 1, y + 1, x, y, shadow, color);
}

void CGuiFont::RenderOutline(int index, const char* text, int x, int y, uint32_t color, uint32_t outline)
{
    if (!_IsFont(index))
        return;
    CGuiRender::I().ScreenConvert(x, y);
    GetFont(index)->DrawTextOutline(text, x, y, outline, color);
}

void CGuiFont::_Measure(Vexlor::CVLFont* font, const char* text, int& w, int& h)
{
    Vexlor::VLSize size;
    if (font)
        font->GetTextSize(text, &size);
    w = size.cx;
    h = size.cy;
}

int CGuiFont::GetWidth(const char* text)
{
    int w = 0;
    int h = 0;
    _Measure(m_pCurrent, text, w, h);
    return w;
}

int CGuiFont::GetHeight(const char* text)
{
    int w = 0;
    int h = 0;
    _Measure(m_pCurrent, text, w, h);
    return h;
}

void CGuiFont::GetSize(const char* text, int& w, int& h) { _Measure(m_pCurrent, text, w, h); }

std::string CGuiFont::WrapToWidth(const char* text, int width)
{
    if (!m_pCurrent)
        return text ? text : "";
    return m_pCurrent->WrapToWidth(text, width);
}

bool CGuiFont::GetFontSize(int index, const char* text, int& w, int& h)
{
    if (!_IsFont(index))
        return false;
    _Measure(GetFont(index), text, w, h);
    return true;
}

void CGuiFont::RenderTip(const char* text, int x, int y)
{
    int w = 0;
    int h = 0;
    GetSize(text, w, h);
    // Negative room is the overflow. With a screen of 800, x 750 and w 100 it is 800 - 860 = -60,
    // so x becomes 690 and the box ends exactly at 800.
    const int room = CGuiRender::I().GetScreenWidth() - (x + w + 10);
    if (room < 0)
        x += room;
    CGuiRender::I().FillFrame(x - 5, y - 3, x + w + 10, y + h + 5, kTipBackground);
    Render(text, x - 1, y - 1, kTipText);
}

void CGuiFont::RenderCenterTip(const char* text, int x, int y)
{
    int w = 0;
    int h = 0;
    GetSize(text, w, h);
    // Here x is the middle of the text, not its left edge: x 400 with a width of 100 starts the
    // text at 350.
    x -= w / 2;
    CGuiRender::I().FillFrame(x - 2, y - 1, x + w + 2, y + h + 1, kTipBackground);
    Render(text, x - 1, y - 1, kTipText);
}

} // namespace GUI
