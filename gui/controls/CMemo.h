#pragma once
// GUI::CMemo: the page of the NPC talk window. Fixed-height rows in three
// sections one after the other: the caption (lines broken at "_" and wrapped
// at a width counted in bytes), the mission rows (each with an optional
// icon) and the item rows (each with a hidden link the owner reads back).
// The row under the mouse is highlighted, a left press tells the owner, and
// a scroll bar of its own moves the rows.
//
// A page is built by Init, Clear, SetCaption, the row setters and last
// ProcessCaption. The page comes from the server, so every row index is
// checked and a page stops at 128 display rows. The memo owns its mission
// icons. The scroll bar is a control of the same form with the memo as its
// parent; the registry owns it. Main thread only.
#include "gui/core/CCompent.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace GUI {

class CItemObj;
class CScroll;

class CMemo : public CCompent {
public:
    static constexpr int kMaxRows = 128;
    static constexpr int kMaxSectionRows = 64;
    static constexpr int kClickCursor = 17;

    explicit CMemo(CForm& frmOwn);
    // The settings, the caption and a copy of the scroll bar; no rows, texts or icons.
    CMemo(const CMemo& rhs);
    ~CMemo() override;

    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CMemo(*this); }
    // Places the scroll bar and empties the page.
    void Init() override;
    void Render() override;
    void Refresh() override;
    // Hovers the mission or item row under the mouse; a left press calls evtMouseDown.
    bool MouseRun(int x, int y, uint32_t dwKey) override;
    bool MouseScroll(int nScroll) override;
    void SetAlpha(uint8_t alpha) override;
    void SetMargin(int left, int top, int right, int bottom) override;
    // Stored; ProcessCaption lays it out.
    void SetCaption(const char* str) override;
    void SetTextColor(uint32_t color) override { m_dwTextColor = color; }
    bool IsHandleKey() override { return true; }

    // Empties the page; the mission icons are deleted.
    void Clear();
    void AddItemRowContent(int row, const char* text, const char* link);
    void AddMisRowContent(int row, const char* text);
    // The memo owns the icon from here.
    void AddMisRowGraph(int row, CItemObj* pIcon);
    // Clamped into 0..63 with a log line.
    void SetMisRowNum(int n);
    // Clamped into 0..64 with a log line.
    void SetItemRowNum(int n);
    void SetIsItemRow(bool v) { m_bItemRow = v; }
    void SetIsMisRow(bool v) { m_bMisRow = v; }
    bool GetIsItemRow() const { return m_bItemRow; }
    bool GetIsMisRow() const { return m_bMisRow; }
    // The hovered row of the section, -1 when none or the section is off.
    int GetSelectItem() const { return m_bItemRow ? m_nSelectItem : -1; }
    int GetSelectMis() const { return m_bMisRow ? m_nSelectMis : -1; }
    // The hovered item row's text and link; false when none is hovered.
    bool GetSelectItemRow(std::string& text, std::string& link) const;
    void SetMaxNumPerRow(int n) { m_nRowWidth = n; }
    void SetPageShowNum(int n) { m_nPageRows = n; }
    // Ignored for 0 or less.
    void SetRowHeight(int h);
    // Lays the page out from the caption and the rows set, then Refresh.
    void ProcessCaption();

    const std::string& GetRow(int row) const { return m_Rows[static_cast<size_t>(row)]; }
    int GetRowCount() const { return m_nRowCount; }
    int GetFirstShowRow() const { return m_nFirstShow; }
    int GetEndShowRow() const { return m_nEndShow; }
    // A screen point on a row in view, a quarter of the memo's width in and
    // halfway down the row; false for a row scrolled out of view or past the
    // count.
    bool GetRowCentre(int row, int& x, int& y) const;
    uint32_t GetTextColor() const { return m_dwTextColor; }
    CScroll* GetScroll() { return m_pScroll; }

    void (*evtMouseDown)(CMemo* pSender) = nullptr;

private:
    struct stSection {
        int nFirst = 0;
        int nEnd = 0;
        bool Holds(int row) const { return row >= nFirst && row <= nEnd; }
    };

    static bool _IsRowContent(const char* setter, int row, const char* text);
    void _Bind();
    void _CopySettings(const CMemo& src);
    void _RefreshShowRange();
    // Appends a display row; false (logged once per page) when the page is full.
    bool _AddRow(const std::string& text);
    void _AddCaptionLine(std::string line);
    // The hovered row of a section under row r; -1 when r is in it but past its rows.
    static int _Hover(const stSection& section, int r, int count);
    CItemObj* _IconOf(int row) const;
    void _RenderMission(int k, int i, int x0, int y);
    static void _OnScroll(CGuiData* pSender);

    std::string m_strCaption;
    std::array<std::string, kMaxRows> m_Rows;
    int m_nLeftMargin = 0;
    int m_nTopMargin = 4;
    int m_nRightMargin = 4;
    int m_nBottomMargin = 4;
    int m_nRowHeight = 20;
    int m_nRowWidth = 40;
    int m_nRowCount = 0;
    bool m_bItemRow = false;
    bool m_bMisRow = false;
    int m_nItemRowNum = 0;
    int m_nMisRowNum = 0;
    std::array<std::string, kMaxSectionRows> m_ItemTexts;
    std::array<std::string, kMaxSectionRows> m_ItemLinks;
    std::array<std::string, kMaxSectionRows> m_MisTexts;
    int m_nSelectItem = -1;
    int m_nSelectMis = -1;
    stSection m_Caption;
    stSection m_Mis;
    stSection m_Item;
    uint32_t m_dwTextColor = 0xFF000000;
    CScroll* m_pScroll = nullptr;
    int m_nFirstShow = 0;
    int m_nEndShow = 0;
    int m_nPageRows = 4;
    bool m_bFull = false;
    std::vector<std::pair<int, std::unique_ptr<CItemObj>>> m_Icons;
};

} // namespace GUI
