/*
 * Collects coloured text lines, lays them out as a box beside the mouse, and draws or saves them.
 * Lines are added first, then ReadyForHint measures them with CGuiFont and fixes the box's
 * position and size, and Render draws from those stored values without measuring again. A line's
 * height starts as its spacing and gains the text height during layout, so the order of these
 * steps matters.
 */
#include "gui/draw/CHintBox.h"

#include "app/DrawRectOutline.h"
#include "base/LG.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CGuiRender.h"
#include "platform/Path.h"

#include <algorithm>
#include <cstdio>

namespace GUI {
namespace {

constexpr int kMouseGap = 40;
constexpr int kScreenMargin = 10;

// Pushed left by the overflow alone, a box would lie over the item and the
// pointer; it stands as far left of the mouse as it would have stood right
// of it, and is only pushed in when it fits on neither side.
int LeftOfMouse(int mouseX, int boxX, int width, int overflow)
{
    // With the mouse at 700, a width of 200 and a screen of 800, the box moves from 740 to 700 -
    // 40 - 200 = 460. A width of 680 would give -20, so the box is pushed in to 110 instead.
    const int mirrored = mouseX - kMouseGap - width;
    return mirrored >= kScreenMargin ? mirrored : boxX + overflow;
}

constexpr const char* kSeparator = "\n======================================\n";

// One lasting empty line, so that the getters can return a reference even for an index that does
// not exist.
const CHintBox::Line& EmptyLine()
{
    static const CHintBox::Line s_empty;
    return s_empty;
}

// Opaque, with the line's red, green and blue inverted.
uint32_t ShadowOf(uint32_t color) { return (color & 0xFF000000u) | ~color; }

} // namespace

CHintBox& GetHintBox()
{
    static CHintBox s_box;
    return s_box;
}

void CHintBox::AddLine(const char* text, uint32_t color, int spacing, int font)
{
    // Null and empty texts add no line; a gap is made with AddSpace, which enlarges the line above
    // it and does nothing in an empty box.
    if (!text || !*text)
        return;
    Line line;
    line.text = text;
    line.color = color;
    line.height = spacing;
    line.font = font;
    m_Lines.push_back(std::move(line));
}

void CHintBox::AddSpace(int pixels)
{
    if (!m_Lines.empty())
        m_Lines.back().height += pixels;
}

const CHintBox::Line& CHintBox::GetLastLine() const { return m_Lines.empty() ? EmptyLine() : m_Lines.back(); }

const CHintBox::Line& CHintBox::GetLine(int index) const
{
    if (index < 0 || index >= GetLineCount())
        return EmptyLine();
    return m_Lines[static_cast<size_t>(index)];
}

void CHintBox::SetLineText(int index, std::string text)
{
    // The line is not measured again here, so texts should be in place before ReadyForHint.
    if (index >= 0 && index < GetLineCount())
        m_Lines[static_cast<size_t>(index)].text = std::move(text);
}

void CHintBox::SetLineColor(int index, uint32_t color)
{
    if (index >= 0 && index < GetLineCount())
        m_Lines[static_cast<size_t>(index)].color = color;
}

void CHintBox::SetFixWidth(int width)
{
    // A width of 0 or less goes back to the measured width.
    m_bFixWidth = width > 0;
    m_nFixWidth = width;
}

// Run this once for each filled list: it adds the text height to the line heights, and a second
// run over the same lines would add it again.
void CHintBox::ReadyForHint(int x, int y)
{
    if (m_Lines.empty())
        return;
    m_nX = x + kMouseGap;
    m_nY = y;
    m_nWidth = 0;
    m_nTotalHeight = 0;
    for (Line& line : m_Lines) {
        int w = 0;
        int h = 0;
        // For a font index that does not exist, w and h stay 0, so the line takes up only its
        // spacing.
        CGuiFont::I().GetFontSize(line.font, line.text.c_str(), w, h);
        m_nWidth = std::max(m_nWidth, w);
        line.width = w;
        line.height += h;
        m_nTotalHeight += line.height;
    }
    if (m_bFixWidth)
        m_nWidth = m_nFixWidth;
    if (m_Lines.size() > 1 && m_bCenter)
        for (Line& line : m_Lines)
            line.x = (m_nWidth - line.width) / 2;
    const int right = CGuiRender::I().GetScreenWidth() - (m_nX + m_nWidth + kScreenMargin);
    if (right < 0)
        m_nX = LeftOfMouse(x, m_nX, m_nWidth, right);
    const int bottom = CGuiRender::I().GetScreenHeight() - (m_nY + m_nTotalHeight + kScreenMargin);
    // The box stands beside the pointer, so it can simply slide up. With a screen height of 600, y
    // 500 and a total of 150, bottom is -60 and the box moves to 440, leaving the margin of 10.
    if (bottom < 0)
        m_nY += bottom;
}

void CHintBox::Render()
{
    if (m_Lines.empty())
        return;
    // Padding around the text. The 10 pixels on the right equal kScreenMargin, so a box pushed in
    // from the right has its background end at the screen edge.
    const int left = m_nX - 5;
    const int top = m_nY - 3;
    const int right = m_nX + m_nWidth + 10;
    const int bottom = m_nY + m_nTotalHeight + 6;
    CGuiRender::I().FillFrame(left, top, right, bottom, m_dwBkgColor);
    int lineTop = m_nY;
    for (size_t i = 0; i < m_Lines.size(); ++i) {
        const Line& line = m_Lines[i];
        // The title's shadow takes precedence over the outline colour, for the first line only. An
        // outline colour of 0 means plain text.
        if (i == 0 && m_bTitle)
            CGuiFont::I().RenderShadow(line.font, line.text.c_str(), m_nX + line.x, lineTop, line.color,
                                       ShadowOf(line.color));
        else if (m_dwLineOutline)
            CGuiFont::I().RenderOutline(line.font, line.text.c_str(), m_nX + line.x, lineTop, line.color,
                                        m_dwLineOutline);
        else
            CGuiFont::I().RenderFont(line.font, line.text.c_str(), m_nX + line.x, lineTop, line.color);
        // The height includes the spacing, which therefore appears below the line's text.
        lineTop += line.height;
    }
    DrawRectOutline(left, top, right, bottom, kOutline);
    DrawRectOutline(left - 1, top - 1, right + 1, bottom + 1, kOuterOutline);
}

int CHintBox::SaveToFile(const char* file) const
{
    // Append mode keeps what earlier calls wrote; the separator after each non-empty box keeps
    // them apart.
    FILE* out = platform::OpenFile(file ? file : "", "a");
    if (!out) {
        LG("error", "hint box: [%s] cannot be opened for appending; nothing written\n", file ? file : "");
        return 0;
    }
    for (const Line& line : m_Lines)
        std::fprintf(out, "%s\n", line.text.c_str());
    if (!m_Lines.empty())
        std::fprintf(out, "%s\n", kSeparator);
    std::fclose(out);
    // 0 comes back for an empty box as well as for a file that could not be opened.
    return GetLineCount();
}

} // namespace GUI
