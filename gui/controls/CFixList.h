#pragma once
// GUI::CFixList: a list of a fixed number of equally spaced rows whose look
// is all pictures: a background that shows the rows and a select bar that a
// left press or the wheel moves from row to row. No scroll bar, no row
// objects; the rows' texts are kept for the scripts but drawn by nobody (the
// background shows them). The UI scripts build and drive it.
//
// GUI::CCheckFixList adds a check mark per row that every press toggles on
// the selected row. Main thread only.
#include "gui/controls/CIndexRange.h"
#include "gui/controls/ControlEvents.h"
#include "gui/core/CCompent.h"
#include "gui/draw/CGuiPic.h"

#include <string>
#include <vector>

namespace GUI {

class CFixList : public CCompent {
public:
    static constexpr int kDefaultMargin = 5;
    static constexpr int kDefaultRowHeight = 22;

    // One row, row 0 selected.
    explicit CFixList(CForm& frmOwn);
    CFixList(const CFixList& rhs);

    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CFixList(*this); }
    // The background, then the select bar.
    void Render() override;
    // The text area inside the margins; the select bar spans it over the selected row.
    void Refresh() override;
    // A left press inside the text area selects the row under it
    // (evtSelectChange when that is another row) and always tells
    // evtMouseDown.
    bool MouseRun(int x, int y, uint32_t dwKey) override;
    // The wheel towards the user selects the next row, away the previous
    // one, stopping at the ends; no callback.
    bool MouseScroll(int nScroll) override;
    void SetMargin(int left, int top, int right, int bottom) override;
    CGuiPic* GetImage() override { return &m_Image; }
    bool IsHandleKey() override { return true; }
    // Rows 0..n - 1 with row 0 selected; texts kept as far as they go. False
    // for fewer than one row.
    virtual bool SetMaxNum(int n);

    int GetSelectIndex() const { return m_Range.GetCurrent(); }
    int GetMaxNum() const { return m_Range.GetMax() + 1; }
    // Values of 0 or less are ignored.
    void SetRowHeight(int n);
    int GetRowHeight() const { return m_nRowHeight; }
    // Negative values are ignored.
    void SetRowSpace(int n);
    int GetRowSpace() const { return m_nRowSpace; }
    // Rows 1 to the last only; "" for a row that has none.
    void SetText(int row, const char* text);
    const char* GetText(int row) const;
    CGuiPic* GetSelectImage() { return &m_SelectImage; }
    int GetSelectX() const { return m_nSelectX; }
    int GetSelectY() const { return m_nSelectY; }
    // The text area's left and top edges (screen).
    int GetTextLeft() const { return m_nTextLeft; }
    int GetTextTop() const { return m_nTextTop; }
    // The select bar over the selected row.
    void RefreshSelectPos();

    GuiEvent evtSelectChange = nullptr;
    GuiMouseEvent evtMouseDown = nullptr;

protected:
    // Distance from one row's top to the next one's.
    int _RowPitch() const { return m_nRowHeight + m_nRowSpace; }

private:
    void _CopyOwn(const CFixList& src);

    int m_nMarginLeft = kDefaultMargin;
    int m_nMarginTop = kDefaultMargin;
    int m_nMarginRight = kDefaultMargin;
    int m_nMarginBottom = kDefaultMargin;
    int m_nRowHeight = kDefaultRowHeight;
    int m_nRowSpace = 0;
    std::vector<std::string> m_Texts;
    CGuiPic m_Image;
    CGuiPic m_SelectImage;
    int m_nSelectX = 0;
    int m_nSelectY = 0;
    CIndexRange m_Range;
    int m_nTextLeft = 0;
    int m_nTextTop = 0;
    int m_nTextRight = 0;
    int m_nTextBottom = 0;
};

class CCheckFixList : public CFixList {
public:
    // Every press toggles the mark of the selected row.
    explicit CCheckFixList(CForm& frmOwn);
    CCheckFixList(const CCheckFixList& rhs);

    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CCheckFixList(*this); }
    // The list, then each row's checked or unchecked picture.
    void Render() override;
    // Also every mark off.
    bool SetMaxNum(int n) override;

    bool GetIsChecked(int row) const;
    CGuiPic* GetCheckImage() { return &m_CheckImage; }
    CGuiPic* GetUnCheckImage() { return &m_UnCheckImage; }
    // Where a mark stands from the row's left and top.
    void SetCheckMargin(int x, int y);

    // The evtMouseDown the constructor installs.
    static void ToggleCheck(CGuiData* pSender, int x, int y, uint32_t dwKey);

private:
    void _CopyOwn(const CCheckFixList& src);

    std::vector<bool> m_Checks;
    int m_nCheckX = 0;
    int m_nCheckY = 0;
    CGuiPic m_CheckImage;
    CGuiPic m_UnCheckImage;
};

} // namespace GUI
