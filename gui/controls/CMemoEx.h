#pragma once
// GUI::CMemoEx: one quest page of the mission windows. The quest's name, its
// description with colour markup, its objectives with their progress and its
// rewards, laid out in columns of the width of "a" as up to 128 pieces (runs
// of text, gaps and reward pictures). When the mission asks the player to
// pick a reward, a press on a reward's frame selects it.
//
// Description markup: "<" and a letter opens a tag: p, r, y, b, g colour the
// text up to the next ">", n breaks the line, t moves 4 columns; any other
// letter is plain text without the "<". Words wrap at the page's width.
//
// The page comes from the server: a page that needs more than 128 pieces
// stops there with a log line, counts are clamped to the record's arrays and
// texts are read within their fields. The memo owns its reward pictures,
// the two reward frames and its scroll bar's place (the registry owns the
// bar). Main thread only.
#include "gui/controls/NetMisPage.h"
#include "gui/core/CCompent.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace GUI {

class CGraph;
class CGuiPic;
class CScroll;

class CMemoEx : public CCompent {
public:
    static constexpr int kMaxPieces = 128;
    static constexpr int kPageColumns = 32;
    static constexpr uint8_t kNoReward = 255;
    static constexpr int kRewardCursor = 17;

    enum ePieceKind : uint8_t { pieceTitle = 0, pieceText = 1, pieceGap = 2, pieceReward = 3 };

    struct stPiece {
        std::string strText;
        uint32_t dwColor = 0;
        std::unique_ptr<CGraph> pGraph;
        uint16_t wParam = 0;
        uint8_t byKind = pieceTitle;
        uint16_t wCol = 0;
        uint16_t wLine = 0;
    };

    explicit CMemoEx(CForm& frmOwn);
    // The settings and a copy of the scroll bar; an empty page, no reward frames.
    CMemoEx(const CMemoEx& rhs);
    ~CMemoEx() override;

    // Only from another CMemoEx: the margins and the scroll bar's settings.
    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CMemoEx(*this); }
    // Places the scroll bar, loads the reward frames once and empties the
    // page; the reward selection switch stays as it was.
    void Init() override;
    void Render() override;
    void Refresh() override;
    // Over a reward the player may pick: the hand cursor, and a left press selects it.
    bool MouseRun(int x, int y, uint32_t dwKey) override;
    bool MouseScroll(int nScroll) override;
    void SetAlpha(uint8_t alpha) override;
    void SetMargin(int left, int top, int right, int bottom) override;
    void SetTextColor(uint32_t color) override { m_dwTextColor = color; }
    bool IsHandleKey() override { return true; }

    // Copies the record and appends its pieces after those present.
    void SetMisPage(const stNetMisPage& page);
    // Appends the marked-up text from the given piece, line and column on,
    // which it leaves at the last piece written and the place after the
    // text. False when the page ran out of pieces.
    bool LayoutText(const char* text, int& piece, int& line, int& col, int indent, int width, uint32_t baseColor);
    void Clear();

    // The player must pick one of the rewards.
    bool IsSelectReward() const;
    uint8_t GetSelectReward() const { return m_bySelectReward; }
    void SetIsSelectReward(int v) { m_nSelectRewardSwitch = v; }
    void SetPageShowNum(int n) { m_nPageLines = n; }
    // Ignored for 0 or less.
    void SetRowHeight(int h);
    void SetMaxNumPerRow(int n) { m_nRowWidth = n; }

    // The line of an objective, its count right-aligned to the page's width.
    static std::string NeedText(const stNetMisNeed& need);

    int GetPieceCount() const { return m_wPieceCount; }
    const stPiece& GetPiece(int i) const { return m_Pieces[static_cast<size_t>(i)]; }
    const stNetMisPage& GetMisPage() const { return m_MisPage; }
    int GetFirstShowLine() const { return m_nFirstLine; }
    int GetLastShowLine() const { return m_nLastLine; }
    int GetRowHeight() const { return m_nLineHeight; }
    uint32_t GetTextColor() const { return m_dwTextColor; }
    CScroll* GetScroll() { return m_pScroll; }

private:
    void _Bind();
    void _RefreshShowRange();
    static void _OnScroll(CGuiData* pSender);
    // The piece after n, at the place and in the colour given; false when the page is full.
    bool _NextPiece(int& n, int line, int col, uint32_t color, uint8_t kind = pieceText);
    stPiece* _Piece(int n);
    void _AddNeeds(int& n, int& line, int& col);
    void _AddPrizes(int& n, int& line, int& col);
    // Walks the drawn pieces as Render places them; fn(piece, x, y, reward
    // index) returns true to stop the walk.
    template <typename Fn>
    void _Walk(Fn fn);
    bool _HitReward(int x, int y, uint32_t dwKey);
    int _CharWidth() const;
    int _RewardTextColumns() const;
    // Whether a reward's text starting at that column takes one line.
    bool _FitsOneRewardLine(const char* text, int col) const;

    uint16_t m_wPieceCount = 0;
    std::array<stPiece, kMaxPieces> m_Pieces;
    stNetMisPage m_MisPage{};
    uint32_t m_dwTextColor = 0xFF000000;
    CScroll* m_pScroll = nullptr;
    int m_nFirstLine = 0;
    int m_nLastLine = 0;
    int m_nPageLines = 4;
    int m_nLeftMargin = 0;
    int m_nTopMargin = 4;
    int m_nRightMargin = 4;
    int m_nBottomMargin = 4;
    int m_nLineHeight = 14;
    int m_nRowWidth = 64;
    std::unique_ptr<CGuiPic> m_pRewardFrame;
    std::unique_ptr<CGuiPic> m_pRewardFrameSelected;
    uint8_t m_bySelectReward = kNoReward;
    int m_nSelectRewardSwitch = 0;
    // Set when a layout ran out of pieces; the page takes no more until Clear.
    bool m_bFull = false;
};

} // namespace GUI
