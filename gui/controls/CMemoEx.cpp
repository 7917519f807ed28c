/*
 * Turns one mission record into a flat list of positioned pieces, then draws and hit-tests that
 * list. SetMisPage lays out name, description, objectives and rewards in that order, handing one
 * cursor (piece index, line, column) by reference through LayoutText, _AddNeeds and _AddPrizes.
 * Render and _HitReward both go through _Walk, so a reward is hit where it is drawn. Scrolling
 * changes the range of lines _Walk lets through and leaves the layout alone. When the pieces run
 * out, _NextPiece sets m_bFull and the page takes nothing more until Clear.
 */
#include "gui/controls/CMemoEx.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "gui/controls/CGraph.h"
#include "gui/controls/CScroll.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CGuiPic.h"
#include "gui/draw/CGuiRender.h"
#include "gui/draw/ReadableColor.h"
#include "platform/Gbk.h"
#include "tables/CChaRecordSet.h"
#include "tables/CItemRecordSet.h"

#include <algorithm>
#include <cstdio>

namespace GUI {
namespace {

constexpr const char* kLog = "gui";
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kGrey = 0xFF808080;
constexpr int kTitleFont = 2;
// Upper end of the bar's range. The position is read as the first shown line, so the page scrolls
// by up to 16 lines.
constexpr int kScrollRangeMax = 16;
// A gap moves what follows it 4 pixels down, a title 2.
constexpr int kGapExtra = 2;
constexpr size_t kNeedTextMax = 255;
// The six markup characters of the two "<r...>" spans of an objective line.
constexpr int kNeedMarkup = 6;
constexpr int kRewardSize = 32;
// Columns from a reward's picture to its words: the picture is at column 1, the words start at
// column 9.
constexpr int kRewardColumns = 8;
constexpr int kRewardHitColumns = 25;
constexpr const char* kRewardFrameFile = "./texture/ui/QQ2.tga";
// The reward frame: 156 by 38 pixels, drawn 4 pixels left of and 3 above
// the reward's picture at column 1, with a 2-pixel edge.
constexpr int kRewardFrameWidth = 156;
constexpr int kRewardFrameHeight = 38;
constexpr int kRewardFrameLead = 4;
constexpr int kRewardFrameRise = 3;
constexpr int kRewardFrameEdge = 2;
constexpr const char* kMissingIcon = "./texture/ui/system/error.tga";
// The items whose icons stand for gold, and for reputation and commerce points.
constexpr int kGoldIconItem = 194;
constexpr int kPointsIconItem = 195;

// Returns 0 for a letter that is no colour tag. LayoutText relies on that, and it works because
// every colour here has full alpha and so is not 0.
uint32_t TagColor(char tag)
{
    switch (tag) {
    case 'p': return 0xFFFF00FF;
    case 'r': return 0xFFFF0000;
    case 'y': return 0xFFFF8A00;
    case 'b': return 0xFF0000FF;
    case 'g': return 0xFF808080;
    default: return 0;
    }
}

// A lead byte at the end of the text, or one without a valid trail byte, is no pair; LayoutText
// then takes it as part of a word.
bool IsDoubleByte(const std::string& s, size_t i)
{
    return platform::IsLeadByte(s[i]) && i + 1 < s.size() && platform::IsTrailByte(s[i + 1]);
}

// The bytes that stop LayoutText's word scan. GBK trail bytes start at 0x40, above all three, so
// the scan cannot stop in the middle of a pair.
bool EndsWord(char c) { return c == ' ' || c == '<' || c == '>'; }

// A record's name in an objective, or its id when the table lacks it; in a
// red span while the objective is open, in the page's black once it is done.
std::string NamedSpan(const char* name, int id, bool done)
{
    char span[64];
    if (name)
        std::snprintf(span, sizeof(span), "\"%s\"", name);
    else
        std::snprintf(span, sizeof(span), "Unknown ID[0x%X]", id);
    // The markup is added after the buffer has cut a long name, so the closing ">" is kept and the
    // red does not run on into the rest of the line.
    return done ? span : "<r" + std::string(span) + ">";
}

std::string IconOf(int itemId)
{
    const CItemRecord* record = GetItemRecordInfo(itemId);
    return record ? record->GetIconFile() : kMissingIcon;
}

} // namespace

CMemoEx::CMemoEx(CForm& frmOwn) : CCompent(frmOwn), m_pScroll(new CScroll(frmOwn)) { _Bind(); }

CMemoEx::CMemoEx(const CMemoEx& rhs)
    : CCompent(rhs),
      m_dwTextColor(rhs.m_dwTextColor),
      m_pScroll(static_cast<CScroll*>(rhs.m_pScroll->Clone())),
      m_nPageLines(rhs.m_nPageLines),
      m_nLeftMargin(rhs.m_nLeftMargin),
      m_nTopMargin(rhs.m_nTopMargin),
      m_nRightMargin(rhs.m_nRightMargin),
      m_nBottomMargin(rhs.m_nBottomMargin),
      m_nLineHeight(rhs.m_nLineHeight)
{
    // The bar was cloned from the other memo's, so it must be given this memo as parent before
    // _OnScroll looks its owner up.
    _Bind();
}

// Defined here because the unique_ptr members need the full CGraph and CGuiPic types, which the
// header only declares. The scroll bar is not deleted, as the registry owns it.
CMemoEx::~CMemoEx() = default;

bool CMemoEx::CopyFrom(const CGuiData* pSrc)
{
    const auto* src = dynamic_cast<const CMemoEx*>(pSrc);
    // A source of another type is refused before anything is changed.
    if (!src || !CCompent::CopyFrom(pSrc))
        return false;
    m_pScroll->CopyFrom(src->m_pScroll);
    SetMargin(src->m_nLeftMargin, src->m_nTopMargin, src->m_nRightMargin, src->m_nBottomMargin);
    _Bind();
    return true;
}

// Run by both constructors, CopyFrom and Init. Parent and handler belong together: evtChange is a
// plain function pointer, so _OnScroll can reach the memo only through the bar's parent.
void CMemoEx::_Bind()
{
    m_pScroll->SetParent(this);
    m_pScroll->SetIsShow(true);
    m_pScroll->evtChange = _OnScroll;
}

void CMemoEx::_OnScroll(CGuiData* pSender)
{
    if (auto* memo = dynamic_cast<CMemoEx*>(pSender->GetParent()))
        memo->_RefreshShowRange();
}

void CMemoEx::_RefreshShowRange()
{
    m_nFirstLine = static_cast<int>(m_pScroll->GetRange().GetPosition());
    m_nLastLine = std::min(m_nFirstLine + m_nPageLines, kMaxPieces);
}

void CMemoEx::Init()
{
    _Bind();
    m_pScroll->Reset();
    m_pScroll->SetRange(0.0f, static_cast<float>(kScrollRangeMax));
    m_pScroll->SetSize(m_pScroll->GetWidth(), m_nHeight);
    // Puts the bar's right edge on the memo's right edge; the line before gives it the memo's full
    // height.
    m_pScroll->SetPos(m_nWidth - m_pScroll->GetWidth(), 0);
    m_pScroll->Init();
    _RefreshShowRange();
    if (!m_pRewardFrame && !m_pRewardFrameSelected) {
        m_pRewardFrame = std::make_unique<CGuiPic>();
        m_pRewardFrame->LoadImage(kRewardFrameFile, kRewardFrameWidth, kRewardFrameHeight, 0, 81, 0, 0.0f, 0.0f);
        m_pRewardFrameSelected = std::make_unique<CGuiPic>();
        m_pRewardFrameSelected->LoadImage(kRewardFrameFile, kRewardFrameWidth, kRewardFrameHeight, 0, 81, 39, 0.0f,
                                          0.0f);
    }
    Clear();
}

void CMemoEx::Refresh()
{
    CCompent::Refresh();
    m_pScroll->Refresh();
    // Read after the bar's own refresh, so that the range follows the position the bar ends up
    // with.
    _RefreshShowRange();
}

void CMemoEx::Clear()
{
    // Assigning a fresh piece also frees the reward picture the old one owned.
    for (stPiece& piece : m_Pieces)
        piece = stPiece{};
    m_MisPage = stNetMisPage{};
    m_wPieceCount = 0;
    m_bySelectReward = kNoReward;
    m_bFull = false;
}

void CMemoEx::SetRowHeight(int h)
{
    if (h > 0)
        m_nLineHeight = h;
}

void CMemoEx::SetMargin(int left, int top, int right, int bottom)
{
    m_nLeftMargin = left;
    m_nTopMargin = top;
    m_nRightMargin = right;
    m_nBottomMargin = bottom;
}

void CMemoEx::SetAlpha(uint8_t alpha) { m_dwTextColor = (m_dwTextColor & 0x00FFFFFF) | (uint32_t{alpha} << 24); }

bool CMemoEx::IsSelectReward() const { return m_MisPage.byPrizeNum > 0 && m_MisPage.byPrizeSelType == 0; }

// Null for an index outside 0..127. A full page has a count of 128, so a caller that starts at the
// count gets null there.
CMemoEx::stPiece* CMemoEx::_Piece(int n)
{
    return n >= 0 && n < kMaxPieces ? &m_Pieces[static_cast<size_t>(n)] : nullptr;
}

// Moves n on first and then resets that slot, so n stays on the last piece written, also after a
// failure. m_bFull keeps the log line to one per page.
bool CMemoEx::_NextPiece(int& n, int line, int col, uint32_t color, uint8_t kind)
{
    if (n + 1 >= kMaxPieces) {
        if (!m_bFull)
            LG(kLog, "%s: the quest page needs more than %d pieces; the rest is left out\n", m_strName.c_str(),
               kMaxPieces);
        m_bFull = true;
        return false;
    }
    stPiece& piece = m_Pieces[static_cast<size_t>(++n)];
    piece = stPiece{};
    piece.dwColor = color;
    piece.byKind = kind;
    piece.wCol = static_cast<uint16_t>(col);
    piece.wLine = static_cast<uint16_t>(line);
    return true;
}

// Text goes into piece n as it stands, so the caller must have made that piece, at this line and
// column. A colour tag, a break or a wrap starts a new piece. With width 32, "ab <rcd> ef" from
// column 0 gives "ab " at column 0, a red "cd " at 3 and "ef " at 6.
bool CMemoEx::LayoutText(const char* text, int& n, int& line, int& col, int indent, int width, uint32_t baseColor)
{
    if (!text)
        return true;
    if (m_bFull || !_Piece(n))
        return false;
    const std::string s = text;
    uint32_t color = baseColor;
    // Where no column remains, a word or a character goes to the next line.
    auto newLine = [&] {
        ++line;
        col = indent;
        return _NextPiece(n, line, col, color);
    };
    // A word ends with one space; one that does not fit starts the next line.
    auto placeWord = [&](const std::string& word) {
        const int length = static_cast<int>(word.size());
        // Needs an indent below the width: newLine goes back to the indent, so otherwise this loop
        // would use up pieces until the page is full.
        while (col >= width)
            if (!newLine())
                return false;
        // Strictly less, to leave a column for the space after the word. With width 32 and column
        // 26, a 5-byte word fits and leaves column 32; a 6-byte word wraps and leaves column 7 at
        // indent 0. A word wider than the page is not split.
        if (length < width - col) {
            col += length + 1;
        } else if (!newLine()) {
            return false;
        } else {
            col = indent + length + 1;
        }
        m_Pieces[static_cast<size_t>(n)].strText += word + " ";
        return true;
    };
    size_t i = 0;
    // The character after a tag is text even when it would start a tag or
    // end a word: it yields an empty word.
    auto readAtOnce = [&] {
        if (i < s.size() && EndsWord(s[i])) {
            ++i;
            return placeWord("");
        }
        return true;
    };
    while (i < s.size()) {
        const char c = s[i];
        bool ok = true;
        if (c == '<') {
            // A "<" that ends the text is dropped, and the layout still counts as complete.
            if (i + 1 >= s.size())
                break;
            const char tag = s[i + 1];
            i += 2;
            if (TagColor(tag)) {
                color = TagColor(tag);
            } else if (tag == 'n') {
                ++line;
                col = indent;
            } else if (tag == 't') {
                // A tab that reaches the width becomes a line break: at width 32, column 27 moves
                // to 31, but column 28 goes to the next line's indent.
                col += 4;
                if (col >= width) {
                    ++line;
                    col = indent;
                }
            } else {
                // Back to the character after the "<", which is read as text. The current piece
                // goes on, since neither colour nor place has changed.
                --i;
                ok = readAtOnce();
                if (!ok)
                    return false;
                continue;
            }
            // For a tag closed at once, such as "<n>", the ">" branch starts the piece at the new
            // place. Starting one here as well would waste one of the 128.
            if (i < s.size() && s[i] == '>')
                continue;
            ok = _NextPiece(n, line, col, color) && readAtOnce();
        } else if (c == '>') {
            // Returns to the base colour whether or not a tag is open; spans do not nest.
            ++i;
            color = baseColor;
            ok = _NextPiece(n, line, col, color);
        } else if (c == ' ') {
            // Skipped, since each placed word already carries its space; a run of spaces therefore
            // takes no extra columns.
            ++i;
        } else if (IsDoubleByte(s, i)) {
            // A pair takes two columns and no space after it, so such text may wrap between any
            // two characters. When it does not fit, i stays put and the next pass places the same
            // pair on the new line.
            if (width - col >= 2) {
                m_Pieces[static_cast<size_t>(n)].strText.append(s, i, 2);
                col += 2;
                i += 2;
            } else {
                ok = newLine();
            }
        } else {
            size_t end = i;
            while (end < s.size() && !EndsWord(s[end]))
                ++end;
            ok = placeWord(s.substr(i, end - i));
            i = end;
        }
        if (!ok)
            return false;
    }
    return true;
}

std::string CMemoEx::NeedText(const stNetMisNeed& need)
{
    std::string text = "  ";
    const auto& data = need.stData;
    // A reached goal reads as done, not in the red of the work still open.
    const bool done = data.wParam2 > 0 && data.wParam3 >= data.wParam2;
    switch (need.byType) {
    case stNetMisNeed::kItem: {
        const CItemRecord* item = GetItemRecordInfo(data.wParam1);
        text += "Obtained" + NamedSpan(item ? item->szName : nullptr, data.wParam1, done);
        break;
    }
    case stNetMisNeed::kKill: {
        const CChaRecord* cha = GetChaRecordInfo(data.wParam1);
        text += "Hunt " + NamedSpan(cha ? cha->szName : nullptr, data.wParam1, done);
        break;
    }
    // This case and the default return early, without a tally.
    case stNetMisNeed::kDesp: return text + FieldText(need.szNeed);
    default: return text + "unknown quest log data type!";
    }
    const std::string tally = std::to_string(data.wParam3) + "/" + std::to_string(data.wParam2);
    const std::string count = done ? tally : "<r" + tally + ">";
    // The markup bytes take no columns, so they are left out of the padding. An open "Fur"
    // objective at 0/5 has 24 bytes, 18 of them visible, and gets 14 spaces to make 32. A line
    // already wider than 32 gets none.
    const int visible = static_cast<int>(text.size() + count.size()) - (done ? 0 : kNeedMarkup);
    if (visible <= kPageColumns)
        text.append(static_cast<size_t>(kPageColumns - visible), ' ');
    return text + count;
}

void CMemoEx::SetMisPage(const stNetMisPage& page)
{
    // Stored first because _AddNeeds and _AddPrizes read the record from the member, not from the
    // argument.
    m_MisPage = page;
    int n = m_wPieceCount;
    stPiece* name = _Piece(n);
    if (!name || m_bFull) {
        LG(kLog, "%s: the quest page is full; the page \"%s\" is left out\n", m_strName.c_str(),
           FieldText(page.szName).c_str());
        return;
    }
    *name = stPiece{};
    name->strText = FieldText(page.szName);
    name->dwColor = kBlack;
    int line = 1;
    int col = 0;
    const std::string desc = FieldText(page.szDesp);
    // Each step runs only if the one before found room, so objectives and rewards are not started
    // on a page that filled up in the description.
    if (_NextPiece(n, line, col, kBlack) && LayoutText(desc.c_str(), n, line, col, 0, kPageColumns, kBlack) &&
        _NextPiece(n, line, col, kBlack, pieceGap)) {
        _AddNeeds(n, line, col);
        _AddPrizes(n, line, col);
    }
    // n is the last piece written, so the count is one more. A page that ran out keeps the pieces
    // it got.
    m_wPieceCount = static_cast<uint16_t>(n + 1);
}

void CMemoEx::_AddNeeds(int& n, int& line, int& col)
{
    const int count = std::min<int>(m_MisPage.byNeedNum, kMisMaxNeed);
    if (count == 0)
        return;
    ++line;
    col = 0;
    if (!_NextPiece(n, line, col, kBlack, pieceTitle))
        return;
    m_Pieces[static_cast<size_t>(n)].strText = "Quest Objective";
    for (int k = 0; k < count; ++k) {
        std::string text = NeedText(m_MisPage.MisNeed[k]);
        // Cuts to 255 bytes, or to 254 when the byte at index 254 is the first half of a
        // double-byte character, so no half character is left at the end.
        if (text.size() > kNeedTextMax)
            text.resize(platform::IsLeadByteAt(text.data(), text.size(), kNeedTextMax - 1) ? kNeedTextMax - 1
                                                                                            : kNeedTextMax);
        ++line;
        col = 0;
        if (!_NextPiece(n, line, col, kBlack) || !LayoutText(text.c_str(), n, line, col, 0, kPageColumns, kBlack))
            return;
        // A line that ends in a span, such as "<r0/5>", leaves an empty piece behind its ">". It
        // is cleared and n steps back, so the next piece reuses the slot.
        if (m_Pieces[static_cast<size_t>(n)].strText.empty())
            m_Pieces[static_cast<size_t>(n--)] = stPiece{};
    }
    _NextPiece(n, line, col, kBlack, pieceGap);
}

void CMemoEx::_AddPrizes(int& n, int& line, int& col)
{
    const int count = std::min<int>(m_MisPage.byPrizeNum, kMisMaxPrize);
    // _AddNeeds reports no result, so a page that filled up there is noticed through m_bFull.
    if (count == 0 || m_bFull)
        return;
    ++line;
    col = 0;
    if (!_NextPiece(n, line, col, kBlack, pieceTitle))
        return;
    m_Pieces[static_cast<size_t>(n)].strText =
        m_MisPage.byPrizeSelType == stNetMisPage::kPrizeAll ? "Quest Rewards" : "Quest Rewards(Select one)";
    ++line;
    col = 1;
    for (int k = 0; k < count; ++k) {
        const stNetMisPrize& prize = m_MisPage.MisPrize[k];
        std::string icon = kMissingIcon;
        char text[128];
        switch (prize.byType) {
        case stNetMisPrize::kItem: {
            const CItemRecord* item = GetItemRecordInfo(prize.wParam1);
            icon = IconOf(prize.wParam1);
            if (item)
                std::snprintf(text, sizeof(text), "%d [%s] ", prize.wParam2, item->szName);
            else
                std::snprintf(text, sizeof(text), "%d [Unknown Item ID[%d]] ", prize.wParam2, prize.wParam1);
            break;
        }
        case stNetMisPrize::kMoney:
            icon = IconOf(kGoldIconItem);
            std::snprintf(text, sizeof(text), "%dG", prize.wParam1);
            break;
        case stNetMisPrize::kFame:
            icon = IconOf(kPointsIconItem);
            std::snprintf(text, sizeof(text), "%d Reputation points", prize.wParam1);
            break;
        case stNetMisPrize::kTradePoint:
            icon = IconOf(kPointsIconItem);
            std::snprintf(text, sizeof(text), "%d Commerce points", prize.wParam1);
            break;
        default:
            // A reward of unknown type is reported and skipped before it takes a piece or a line.
            CGameApp::MsgBox("Quest reward notice unknown type!Type[%d], Param1[%d], Param2[%d]!", prize.byType,
                             prize.wParam1, prize.wParam2);
            continue;
        }
        if (!_NextPiece(n, line, col, kBlack, pieceReward))
            return;
        stPiece& reward = m_Pieces[static_cast<size_t>(n)];
        reward.pGraph = std::make_unique<CGraph>(icon.c_str(), kRewardSize, kRewardSize, 0, 0, 1);
        reward.wParam = prize.wParam1;
        // A one-line text sits in the frame's middle, a longer one starts at
        // its top; either stays right of the picture.
        if (_FitsOneRewardLine(text, col + kRewardColumns) && !_NextPiece(n, line, col, kBlack, pieceGap))
            return;
        col += kRewardColumns;
        // Start column and indent are both 9, so wrapped words stay right of the picture. The
        // indent is passed by value and does not move along with col.
        if (!_NextPiece(n, line, col, kGrey) || !LayoutText(text, n, line, col, col, _RewardTextColumns(), kGrey))
            return;
        line += 2;
        col = 1;
    }
}

int CMemoEx::_CharWidth() const { return CGuiFont::I().GetWidth("a"); }

bool CMemoEx::_FitsOneRewardLine(const char* text, int col) const
{
    // Trailing spaces do not count, as the item texts end in one. The comparison is strict, like
    // the one in LayoutText, so both agree on what fits.
    const std::string words = text;
    const size_t end = words.find_last_not_of(' ');
    const int length = end == std::string::npos ? 0 : static_cast<int>(end + 1);
    return length < _RewardTextColumns() - col;
}

// A reward's text wraps inside its frame, not at the page's edge, so that a
// long one such as "5 Reputation points" stays in its box.
int CMemoEx::_RewardTextColumns() const
{
    const int cw = _CharWidth();
    // Guards the division below against a font that reports no width.
    if (cw <= 0)
        return kPageColumns;
    // The picture at column 1 starts cw pixels in and its frame 4 pixels before that. With cw 6
    // the frame's inner right edge is at 6 - 4 + 156 - 2 = 156, which gives 26 columns; with cw 8
    // it gives 19.
    return std::min(kPageColumns, (cw - kRewardFrameLead + kRewardFrameWidth - kRewardFrameEdge) / cw);
}

// Works out each piece's pixel position from its line and column. Title and gap spacing adds up on
// the way, so the pieces must be visited in layout order.
template <typename Fn>
void CMemoEx::_Walk(Fn fn)
{
    const int x0 = GetX() + m_nLeftMargin;
    const int y0 = GetY() + m_nTopMargin;
    const int cw = _CharWidth();
    int extra = 0;
    int reward = 0;
    int rewardLine = -1;
    int rewardY = 0;
    int w = 0;
    int h = 0;
    CGuiFont::I().GetSize("a", w, h);
    // The lowest top of a reward's words that keeps them inside its frame.
    const int lowestWords = kRewardFrameHeight - kRewardFrameRise - kRewardFrameEdge - h;
    for (int i = 0; i < m_wPieceCount; ++i) {
        const stPiece& piece = m_Pieces[static_cast<size_t>(i)];
        // Rewards pass even when scrolled out of the range, so that a reward's index does not
        // change with the scroll position; Render's clip rectangle cuts off what lies outside.
        if (piece.byKind != pieceReward && (piece.wLine < m_nFirstLine || piece.wLine > m_nLastLine))
            continue;
        const int x = x0 + cw * piece.wCol;
        int y = y0 + (piece.wLine - m_nFirstLine) * m_nLineHeight + 2 * extra;
        // The second line of a reward's words comes up against the first, so
        // that both read whole inside the frame.
        if (piece.byKind == pieceText && reward > 0 && piece.wLine == rewardLine + 1)
            y = std::max(rewardY + h, std::min(y, rewardY + lowestWords));
        // Called before the counters move: a title or gap shifts just what follows it, and a
        // reward gets its own index, counted from 0.
        if (fn(piece, x, y, reward))
            return;
        if (piece.byKind == pieceTitle) {
            extra += 1;
        } else if (piece.byKind == pieceGap) {
            extra += kGapExtra;
        } else if (piece.byKind == pieceReward) {
            ++reward;
            rewardLine = piece.wLine;
            rewardY = y;
        }
    }
}

void CMemoEx::Render()
{
    if (!m_bShow)
        return;
    const int cw = _CharWidth();
    // The text wraps at the page's columns; the title, in its wider font,
    // may use the control's whole width.
    const int width = std::max(kPageColumns * cw, GetWidth() - m_nLeftMargin);
    CGuiRender::I().SetClipRect(GetX() + m_nLeftMargin, GetY() + m_nTopMargin, width,
                                m_nLineHeight * (m_nPageLines + 1));
    _Walk([&](const stPiece& piece, int x, int y, int reward) {
        switch (piece.byKind) {
        case pieceTitle: CGuiFont::I().RenderFont(kTitleFont, piece.strText.c_str(), x, y, piece.dwColor); break;
        case pieceText: {
            // The words after the first reward lie on their frames; those
            // before it on the page, where a coloured word reads too.
            const uint32_t colour = reward > 0 ? piece.dwColor : ReadableOn(piece.dwColor, kPageGround);
            CGuiFont::I().Render(piece.strText.c_str(), x, y, colour);
            break;
        }
        case pieceReward: {
            // The index compared is the one _HitReward stored, as both come from _Walk.
            CGuiPic* frame = reward == m_bySelectReward ? m_pRewardFrameSelected.get() : m_pRewardFrame.get();
            if (frame)
                frame->Render(x - kRewardFrameLead, y - kRewardFrameRise);
            if (piece.pGraph)
                piece.pGraph->Render(x, y);
            break;
        }
        default: break;
        }
        return false;
    });
    // Lifted before the scroll bar is drawn, so that the text area does not clip the bar.
    CGuiRender::I().ResetClipRect();
    if (m_pScroll->GetIsShow())
        m_pScroll->Render();
}

bool CMemoEx::_HitReward(int x, int y, uint32_t dwKey)
{
    const int cw = _CharWidth();
    bool hit = false;
    _Walk([&](const stPiece& piece, int px, int py, int reward) {
        // The area runs from 2 pixels left of the picture to 25 columns right of its left edge,
        // and is as high as the picture. With cw 6 that is -2 to 150 pixels across.
        if (piece.byKind != pieceReward || x < px - 2 || x > px + kRewardHitColumns * cw || y < py ||
            y > py + kRewardSize)
            return false;
        if (dwKey & 0x01)
            m_bySelectReward = static_cast<uint8_t>(reward);
        // Set without a press too, so that MouseRun shows the hand cursor on hover.
        hit = true;
        return true;
    });
    return hit;
}

bool CMemoEx::MouseRun(int x, int y, uint32_t dwKey)
{
    if (!IsShowAndEnabled())
        return false;
    if (!InRect(x, y))
        return m_bMouseIn;
    // The bar goes first, so a press it takes cannot also select a reward.
    if (m_pScroll->MouseRun(x, y, dwKey))
        return true;
    // Both the owner's switch and the record must allow a choice; with either missing, rewards do
    // not react.
    if (m_nSelectRewardSwitch && IsSelectReward() && _HitReward(x, y, dwKey))
        CFormMgr::SetCursorRequest(kRewardCursor);
    return true;
}

bool CMemoEx::MouseScroll(int nScroll) { return m_pScroll->ScrollFromOwner(*this, nScroll); }

} // namespace GUI
