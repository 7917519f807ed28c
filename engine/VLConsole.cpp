/*
 * A command console over the top half of the screen, with an edit line and a log of past lines.
 * Key events show, hide and submit, while character events fill the edit line. A key can arrive as
 * both, so its key event has to come first: it marks the key in m_swallowCharOf, and OnCharEvent
 * then drops the matching character.
 */
#include "engine/VLConsole.h"

#include "engine/CVLFont.h"
#include "engine/VLRender.h"
#include "platform/Gbk.h"

namespace Vexlor {
namespace {

constexpr uint32_t kPaneColour = 0xc0000000;
constexpr uint32_t kTextColour = 0xffe0e0e0;
constexpr uint32_t kEditColour = 0xffffff00;
constexpr int kMargin = 4;

} // namespace

void VLConsole::OnKeyDownEvent(uint32_t virtualKey)
{
    if (virtualKey == platform::VK_OEM_3) {
        m_visible = !m_visible;
        m_swallowCharOf = virtualKey;
        return;
    }
    if (!m_visible)
        return;
    if (virtualKey == platform::VK_ESCAPE) {
        m_visible = false;
        m_swallowCharOf = virtualKey;
    } else if (virtualKey == platform::VK_RETURN) {
        _Submit();
    }
}

bool VLConsole::_IsCharOfSwallowedKey(char c) const
{
    if (m_swallowCharOf == platform::VK_OEM_3)
        return c == '`' || c == '~';
    return m_swallowCharOf == platform::VK_ESCAPE && c == 0x1b;
}

bool VLConsole::OnCharEvent(char c, platform::LPARAM)
{
    const bool swallowed = _IsCharOfSwallowedKey(c);
    // Cleared by whatever character comes next, so a mark swallows one character at most.
    m_swallowCharOf = 0;
    if (swallowed)
        return true;
    if (!m_visible)
        return false;
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0x08) {
        size_t cut = 0;
        // Walks from the front, as a GBK trail byte cannot be told by looking backwards. For "a"
        // and a two-byte character the starts are 0 and 1, so the cut at 1 leaves "a".
        for (size_t i = 0; i < m_edit.size(); i += platform::IsLeadByte(m_edit[i]) ? 2 : 1)
            cut = i;
        m_edit.resize(m_edit.empty() ? 0 : cut);
    } else if (byte >= 0x20 && byte != 0x7f && m_edit.size() < kMaxEditBytes) {
        m_edit += c;
    }
    return true;
}

void VLConsole::_Submit()
{
    if (m_edit.empty())
        return;
    const std::string line = m_edit;
    // Emptied before the command runs, so the handler finds a fresh edit line.
    m_edit.clear();
    _AddLine("> " + _Echo(line));
    const char* reply = m_cmdFN ? m_cmdFN(line.c_str()) : nullptr;
    if (!reply)
        return;
    std::string text = reply;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        // Blank lines are skipped: "a\n\nb" adds two lines.
        if (end > start)
            _AddLine(text.substr(start, end - start));
        start = end + 1;
    }
}

void VLConsole::_AddLine(const std::string& line)
{
    m_lines.push_back(line);
    while (m_lines.size() > kMaxLines)
        m_lines.pop_front();
}

void VLConsole::Render(VLRender& render) const
{
    if (!m_visible)
        return;
    const int bottom = render.GetScrHeight() / 2;
    render.FillRect(0, 0, render.GetScrWidth(), bottom, kPaneColour);
    CVLFont* font = render.GetSystemFont();
    if (!font)
        return;
    const int lineHeight = font->GetFontSize() + 2;
    int y = bottom - kMargin - lineHeight;
    font->DrawText(("> " + _Echo(m_edit) + "_").c_str(), kMargin, y, kEditColour);
    // Runs upwards from the newest line and stops where a whole line no longer fits.
    for (auto it = m_lines.rbegin(); it != m_lines.rend() && y - lineHeight >= 0; ++it) {
        y -= lineHeight;
        font->DrawText(it->c_str(), kMargin, y, kTextColour);
    }
}

} // namespace Vexlor
