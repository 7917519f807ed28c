/*
 * Mirrors the input method's state in three strings and draws them over a panel in full screen.
 * OnMessage refills the name, composition or candidates as window messages arrive, and Render
 * draws from these copies without asking the input method again. SetScreen has to come before
 * SetPos, because it sets the limits that SetPos clamps to.
 */
#include "gui/core/CImeInput.h"

#include "base/LG.h"
#include "base/StringSet.h"
#include "gui/draw/CGuiFont.h"
#include "platform/Gbk.h"
#include "platform/InputMethod.h"
#include "platform/WinMsg.h"

#include <algorithm>
#include <cstdio>

namespace GUI {

namespace {

constexpr const char* kBackgroundFile = "texture/ui/ime/background.tga";
constexpr int kBackgroundTexels = 32;
// The input method's name shows this many bytes of its description: two
// Chinese characters.
constexpr size_t kNameBytes = 4;

// The first bytes of `text`, at most `max`, without half a double-byte character.
std::string CutWhole(const std::string& text, size_t max)
{
    // For a one-byte character followed by a double-byte one and a max of 2, the first step gives
    // end 1 and the second would reach 3, so only the first byte is returned.
    size_t end = 0;
    while (end < text.size()) {
        const size_t step = platform::IsLeadByte(text[end]) && end + 1 < text.size() ? 2 : 1;
        if (end + step > max)
            break;
        end += step;
    }
    return text.substr(0, end);
}

} // namespace

CImeInput& CImeInput::I()
{
    static CImeInput s_ime;
    return s_ime;
}

void CImeInput::SetScreen(bool bFullScreen, int nWidth, int nHeight)
{
    m_bFullScreen = bFullScreen;
    m_nScreenWidth = nWidth;
    m_nScreenHeight = nHeight;
    if (!bFullScreen)
        return;
    m_nMaxX = nWidth - kBoxWidth;
    m_nMaxY = nHeight - kBoxHeight;
    if (!m_pBackground)
        _MakeBackground();
}

void CImeInput::_MakeBackground()
{
    m_pBackground = std::make_unique<CGuiPic>();
    // On failure the picture object stays, so later SetScreen calls find it and do not try the
    // file again.
    if (!m_pBackground->LoadImage(kBackgroundFile, kBackgroundTexels, kBackgroundTexels)) {
        LG("gui", "IME box picture [%s] cannot be loaded; the box draws without a panel\n", kBackgroundFile);
        return;
    }
    m_pBackground->SetScale(kBoxWidth, kBoxHeight);
    m_pBackground->GetImage(0)->dwColor = kBackgroundColor;
}

void CImeInput::SetPos(int x, int y)
{
    // At 1024 x 768 the limits are 874 and 468, so a caret at 900, 600 puts the box at 874, 468.
    m_nX = std::min(x + 10, m_nMaxX);
    m_nY = std::min(y, m_nMaxY);
}

bool CImeInput::OnMessage(uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    if (!m_bFullScreen)
        return false;
    switch (message) {
    case platform::WM_INPUTLANGCHANGEREQUEST:
        _ReadName(lparam);
        return true;
    case platform::WM_IME_COMPOSITION:
        m_strComposition = CutWhole(platform::GetInputMethod().GetCompositionString(), kMaxText);
        return true;
    case platform::WM_IME_NOTIFY:
        // Closing takes the same path as opening: _ReadCandidates empties the text first and
        // leaves it empty when it gets no list.
        if (wparam == platform::IMN_CHANGECANDIDATE || wparam == platform::IMN_CLOSECANDIDATE ||
            wparam == platform::IMN_OPENCANDIDATE)
            _ReadCandidates();
        return true;
    default:
        return false;
    }
}

void CImeInput::_ReadName(intptr_t layout)
{
    const std::string description = platform::GetInputMethod().GetDescription(layout);
    m_bHasName = !description.empty();
    // Without a description a message text becomes the name, but m_bHasName is false and Render
    // draws nothing.
    m_strName = m_bHasName ? "[" + CutWhole(description, kNameBytes) + "]" : g_StringSet.GetString(kNameMessage);
}

// From the selection to the end of the page (a page that starts at the top
// shows a whole page from the selection), one numbered line per candidate.
void CImeInput::_ReadCandidates()
{
    m_strCandidates.clear();
    platform::CandidateList list;
    if (!platform::GetInputMethod().GetCandidateList(list))
        return;
    // With pageStart 9, pageSize 9 and selection 11 the page ends at 18, which gives at most seven
    // lines, numbered 1 to 7.
    const uint64_t pageEnd = list.pageStart == 0 ? uint64_t(list.selection) + list.pageSize
                                                 : uint64_t(list.pageStart) + list.pageSize;
    const uint64_t end = std::min({pageEnd, uint64_t(list.count), uint64_t(list.strings.size())});
    for (uint64_t i = list.selection; i < end; ++i) {
        char number[16];
        std::snprintf(number, sizeof(number), " %u:", static_cast<unsigned>(i - list.selection + 1));
        const std::string line = number + list.strings[i] + "\n";
        // A line that does not fit is left out whole, so each stored line keeps its newline for
        // Render to split at.
        if (m_strCandidates.size() + line.size() <= kMaxText)
            m_strCandidates += line;
    }
}

void CImeInput::Render()
{
    if (!m_bHasName || !m_bFullScreen)
        return;
    if (m_pBackground)
        m_pBackground->Render(m_nX, m_nY);
    CGuiFont& font = CGuiFont::I();
    font.Render(m_strName.c_str(), m_nX, m_nY, m_dwTextColor);
    font.Render(m_strComposition.c_str(), m_nX, m_nY + 30, m_dwTextColor);
    // The font draws one line at a time.
    int y = m_nY + 60;
    size_t begin = 0;
    while (begin < m_strCandidates.size()) {
        const size_t end = m_strCandidates.find('\n', begin);
        const std::string line = m_strCandidates.substr(begin, end - begin);
        font.Render(line.c_str(), m_nX, y, m_dwTextColor);
        y += font.GetHeight(line.c_str());
        begin = end == std::string::npos ? m_strCandidates.size() : end + 1;
    }
}

void CImeInput::SetAlpha(uint8_t alpha)
{
    if (m_pBackground)
        m_pBackground->SetAlpha(alpha);
    // Alpha 0x80 turns 0xF000FFF0 into 0x8000FFF0.
    m_dwTextColor = (m_dwTextColor & 0x00FFFFFF) | uint32_t(alpha) << 24;
}

// Render and SetAlpha test for the missing picture; the next SetScreen in full screen makes a new
// one.
void CImeInput::Clear() { m_pBackground.reset(); }

} // namespace GUI
