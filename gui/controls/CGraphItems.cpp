#include "gui/controls/CGraphItems.h"

#include "base/StringSet.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/ReadableColor.h"

namespace GUI {
namespace {

constexpr int kHintOffset = 32;
constexpr int kTextOffset = 20;
constexpr int kPictureHeight = 16;
// The message-table line whose height centres the text beside the picture.
constexpr int kSampleHeightText = 489;

// Measured once, at the first draw, for the whole run.
int TextTop()
{
    static const int s_top = (kPictureHeight - CGuiFont::I().GetHeight(g_StringSet.GetString(kSampleHeightText))) / 2;
    return s_top;
}

} // namespace

void CHintGraph::RenderHint(int x, int y) { CGuiFont::I().RenderTip(m_strHint.c_str(), x + kHintOffset, y); }

void CTextGraph::Render(int x, int y)
{
    CGraph::Render(x, y);
    CGuiFont::I().Render(m_strText.c_str(), x + kTextOffset, y + TextTop(), ReadableOn(m_dwColor, kPageGround));
}

void CNoteGraph::Render(int x, int y)
{
    CGraph::Render(x, y);
    CGuiFont::I().Render(m_strText.c_str(), x + m_nTextX, y + m_nTextY, m_dwColor);
}

} // namespace GUI
