#pragma once
// GUI::CSkillList: the rows of skill commands of the skill window. A row
// shows the skill's icon, its name with level and SP, and on the right a
// small button that raises the skill when it can be raised; what the button
// does belongs to the window that installs evtButtonClick. The player
// selects a row with the mouse or the keys, uses it with a double click,
// and drags its icon onto a quick slot (the row stays).
//
// The list owns its row commands and its scroll bar (a control of the same
// form with the list as its parent; the registry owns it). Removing or
// clearing rows during a row drag ends the drag. Main thread only.
#include "gui/core/CCompent.h"
#include "gui/draw/CGuiPic.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace GUI {

class CScroll;
class CSkillCommand;
class CSkillList;

// A press on a row's raise button.
using GuiSkillListEvent = void (*)(CSkillList* pSender, CSkillCommand* pCommand);

class CSkillList : public CCompent {
public:
    static constexpr int kDefaultRowHeight = 36;
    static constexpr int kMinRowHeight = 34;
    static constexpr int kDefaultTextX = 40;
    static constexpr int kDefaultSelectHeight = 32;
    static constexpr int kDefaultSelectX = 32;
    static constexpr uint32_t kDefaultTextColor = 0xff000000;
    // Button frames: normal, under the mouse, at the skill's maximum.
    static constexpr int kButtonNormal = 0;
    static constexpr int kButtonHover = 1;
    static constexpr int kButtonDisabled = 3;
    static constexpr int kButtonFrames = 4;

    explicit CSkillList(CForm& frmOwn);
    // The settings, pictures and a copy of the scroll bar; no rows.
    CSkillList(const CSkillList& rhs);
    ~CSkillList() override;

    // Keeps its own rows and settings; only re-attaches its own pictures,
    // scroll bar and drag end.
    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CSkillList(*this); }
    // Lays the rows out; the first Init of an empty list makes a row for
    // every skill with an icon.
    void Init() override;
    void Render() override;
    void Refresh() override;
    bool MouseRun(int x, int y, uint32_t dwKey) override;
    bool MouseScroll(int nScroll) override;
    void SetAlpha(uint8_t alpha) override;
    void SetMargin(int left, int top, int right, int bottom) override;
    CGuiPic* GetImage() override { return &m_Background; }
    void DragRender() override;
    // The list's own hint text, else the row's tooltip under the point.
    CGuiData* GetHintCompent(int x, int y) override;
    // Page up and down, end, home and the arrows move the selection.
    bool OnKeyDown(int key) override;
    bool IsHandleKey() override { return true; }

    // The list owns the command after; false when it is already a row.
    bool AddCommand(CSkillCommand* pCommand);
    // Takes the first row of the skill out of the list; the caller owns it.
    bool DelSkill(int skillId);
    CSkillCommand* FindCommand(int skillId) const;
    CSkillCommand* GetCommand(int row) const;
    // Deletes every row.
    void Clear();
    int GetRowCount() const { return static_cast<int>(m_Rows.size()); }

    void SetButtonEnabled(bool v) { m_bButtonShown = v; }
    void SetRowHeight(int height) { m_nRowHeight = height; }
    int GetRowHeight() const { return m_nRowHeight; }
    CGuiPic* GetSelectImage() { return &m_SelectImage; }
    CGuiPic* GetButtonImage() { return &m_ButtonImage; }
    CScroll* GetScroll() { return m_pScroll; }
    int GetSelectIndex() const { return m_nSelectIndex; }
    int GetFirstShow() const { return m_nFirst; }
    int GetEndShow() const { return m_nEnd; }
    int GetVisibleRows() const { return m_nVisibleRows; }
    int GetDragIndex() const { return m_nDragIndex; }
    int GetButtonX() const { return m_nButtonX; }
    int GetButtonY() const { return m_nButtonY; }
    int GetContentTop() const { return m_nContentTop; }

    GuiSkillListEvent evtButtonClick = nullptr;

private:
    void _Bind();
    void _CopySettings(const CSkillList& src);
    void _SetFirstRow(int row);
    // The row under the point, or -1.
    int _GetHitIndex(int x, int y) const;
    // Whether the point lies on that visible row's button.
    bool _IsOnButton(int row, int x, int y) const;
    int _ScrollWidth() const;
    void _EndRowDrag();
    // The row of the command leaves the list without being deleted.
    void _ReleaseRow(std::vector<std::unique_ptr<CSkillCommand>>::iterator row);
    static void _OnScroll(CGuiData* pSender);
    static void _OnDragEnd(CGuiData* pSender, int x, int y, uint32_t dwKey);

    CGuiPic m_Background;
    CGuiPic m_SelectImage;
    CGuiPic m_ButtonImage;
    CScroll* m_pScroll = nullptr;
    std::vector<std::unique_ptr<CSkillCommand>> m_Rows;
    int m_nMarginLeft = 0;
    int m_nMarginTop = 0;
    int m_nMarginRight = 0;
    int m_nMarginBottom = 0;
    int m_nRowHeight = kDefaultRowHeight;
    int m_nTextX = kDefaultTextX;
    uint32_t m_dwTextColor = kDefaultTextColor;
    int m_nSelectHeight = kDefaultSelectHeight;
    int m_nSelectX = kDefaultSelectX;
    int m_nSelectIndex = 0;
    bool m_bButtonShown = true;
    int m_nFirst = 0;
    int m_nEnd = 0;
    int m_nVisibleRows = 0;
    int m_nContentLeft = 0;
    int m_nContentTop = 0;
    int m_nContentRight = 0;
    int m_nContentBottom = 0;
    int m_nButtonX = 0;
    int m_nButtonY = 0;
    int m_nTextY = 0;
    int m_nDragIndex = -1;
    int m_nGrabX = 0;
    int m_nGrabY = 0;
    int m_nButtonRow = -1;
};

} // namespace GUI
