/*
 * Splits marked-up text into coloured runs and draws them one after another. SetString stores the
 * runs and gives the base item their joined text without markup. Rendering places each run by its
 * byte column, which relies on a font where each byte is as wide as "a".
 */
#include "gui/controls/CColorItem.h"

#include "gui/draw/CGuiFont.h"
#include "gui/draw/ReadableColor.h"
#include "platform/Gbk.h"

namespace GUI {
namespace {

uint32_t TagColor(char tag)
{
    switch (tag) {
    case 'p': return 0xFFFF00FF;
    case 'r': return 0xFFFF0000;
    case 'y': return 0xFFFFFF00;
    case 'b': return 0xFF0000FF;
    case 'g': return 0xFF00C800;
    default: return 0;
    }
}

} // namespace

// For example, "ab<pcd>e" gives "ab" at column 0, "cd" at 2 in the tag's colour and "e" at 4 in
// the base colour. Columns count only the bytes that are kept, not the markup.
std::vector<CColorItem::stPart> CColorItem::Parse(const std::string& text, uint16_t startCol, uint32_t baseColor)
{
    std::vector<stPart> parts;
    std::string collected;
    uint32_t color = baseColor;
    uint16_t col = startCol;
    uint16_t partStart = startCol;
    auto flush = [&] {
        parts.push_back({partStart, color, collected});
        collected.clear();
        partStart = col;
    };
    // A character joins the run: a two-byte one whole.
    auto take = [&](size_t i) {
        // A lead byte without a valid trail byte is taken alone, so nothing is read past the end.
        const bool wide = platform::IsLeadByte(text[i]) && i + 1 < text.size() && platform::IsTrailByte(text[i + 1]);
        collected.append(text, i, wide ? 2 : 1);
        col = static_cast<uint16_t>(col + (wide ? 2 : 1));
        return i + (wide ? 2 : 1);
    };
    size_t i = 0;
    while (i < text.size()) {
        // A "<" at the very end has no tag letter and is kept as text.
        if (text[i] == '<' && i + 1 < text.size()) {
            if (!collected.empty())
                flush();
            partStart = col;
            const char tag = text[i + 1];
            // Only the "<" is dropped and the current colour stays: "a<xb" gives "a" and "xb".
            if (!TagColor(tag)) {
                i = take(i + 1);
                continue;
            }
            color = TagColor(tag);
            i += 2;
            // Unless the tag closes at once, the character after it is text whatever it is.
            if (i < text.size() && text[i] != '>')
                i = take(i);
        } else if (text[i] == '>') {
            // This flush also runs with nothing collected, so "<p>" leaves an empty run.
            flush();
            color = baseColor;
            ++i;
        } else {
            i = take(i);
        }
    }
    if (!collected.empty())
        flush();
    return parts;
}

void CColorItem::SetString(const char* str)
{
    m_Parts = Parse(str ? str : "");
    std::string plain;
    for (const stPart& part : m_Parts)
        plain += part.strText;
    CItem::SetString(plain.c_str());
}

void CColorItem::Render(int x, int y) { RenderOn(x, y, kPageGround); }

void CColorItem::RenderOn(int x, int y, uint32_t ground)
{
    // A column is one byte, as wide as "a" in the UI font.
    const int cw = CGuiFont::I().GetWidth("a");
    for (const stPart& part : m_Parts)
        CGuiFont::I().Render(part.strText.c_str(), x + part.wCol * cw, y, ReadableOn(part.dwColor, ground));
}

} // namespace GUI
