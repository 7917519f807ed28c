#pragma once
// GUI::CMenu: a pop-up menu of text entries (the right-click menus on
// characters, friends and chat lines). Not a control: a GUI object with a
// nine-piece frame, its entries one below the other, a selection picture
// behind the entry under the mouse, and two callbacks. A form pops it up
// (CForm::PopMenu), which makes the form its parent; the form manager draws
// the pop-ups in front of every form but the modal boxes, gives them the
// mouse before the forms and closes them all on any press that none of them
// takes.
//
// A menu is either hidden and detached, or shown with one form as its
// parent. Its rectangle is absolute (screen pixels whatever the parent), and
// its height always follows its entries; its width is the one it is given.
// Every menu is in one process-wide list, so that the game windows find the
// menus the UI scripts built by name. Main thread only.
#include "gui/core/CGuiData.h"
#include "gui/core/CMenuItem.h"
#include "gui/draw/CFramePic.h"
#include "gui/draw/CGuiPic.h"

#include <memory>
#include <vector>

namespace GUI {

class CMenu;

using MenuEvent = void (*)(CMenu* pMenu);
using MenuMouseEvent = void (*)(CMenu* pMenu, int x, int y, uint32_t dwKey);

class CMenu : public CGuiData {
public:
    static constexpr int kDefaultSpacing = 2;
    static constexpr int kDefaultMargin = 5;

    // Hidden and detached; joins the menu list.
    CMenu();
    // The copy has clones of the entries, nothing selected, and starts hidden
    // and detached like a new menu.
    CMenu(const CMenu& rhs);
    ~CMenu() override;

    // Only from another menu: the base settings, both pictures, spacing,
    // margins, callbacks and clones of its entries in place of the own.
    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CMenu(*this); }
    // The frame, then each shown entry with the selection picture behind the
    // selected one.
    void Render() override;
    // Lays the entries out from the menu's own left and top; the height follows.
    void Refresh() override;
    // The entry under y becomes the selection (evtSelectChange when it
    // changes); a left press on it calls evtMouseDown when it is enabled. A
    // left press outside hides the menu, which stays on its form.
    bool MouseRun(int x, int y, uint32_t dwKey) override;
    // A form the menu leaves no longer shows it as its pop-up.
    void SetParent(CGuiData* pParent) override;
    // The right margin has no use: the width is the one the menu is given.
    void SetMargin(int left, int top, int right, int bottom) override;
    // True shows the menu only while it has a parent form; everything else
    // hides it and detaches it from its form.
    void SetIsShow(bool v) override;

    // A new entry with the next id: 1 for the first.
    CMenuItem* AddItem(const char* text);
    void ClearItem();
    // Null for an index that is not below the number of entries.
    CMenuItem* GetMenuItem(int index);
    // The screen point in the middle of an entry's row, by its index among
    // all entries; false for a hidden entry or an index past the count.
    bool GetEntryCentre(int index, int& x, int& y);
    int GetItemCount() const { return static_cast<int>(m_Items.size()); }
    CMenuItem* GetSelectItem() const { return m_pSelect; }
    void SetAllEnabled(bool v);
    // No entry that is shown is enabled.
    bool IsAllDisabled() const;

    CFramePic* GetFrameImage() { return &m_FrameImage; }
    // Stretched behind the selected entry to its size.
    CGuiPic* GetSelectImage() { return &m_SelectImage; }
    int GetItemsLeft() const { return m_nItemsLeft; }
    int GetItemsTop() const { return m_nItemsTop; }
    int GetSpacing() const { return m_nSpacing; }

    // The first menu whose name is exactly this; null when none.
    static CMenu* FindMenu(const char* name);
    // Hides (and detaches) every shown menu; the number closed.
    static int CloseAll();
    // A form that goes away leaves no menu with it as parent.
    static void ForgetParent(CGuiData* pParent);

    MenuEvent evtSelectChange = nullptr;
    MenuMouseEvent evtMouseDown = nullptr;

private:
    void _CopyOwn(const CMenu& src);
    void _Select(CMenuItem* pItem);

    CFramePic m_FrameImage;
    CGuiPic m_SelectImage;
    std::vector<std::unique_ptr<CMenuItem>> m_Items;
    int m_nSpacing = kDefaultSpacing;
    int m_nMarginLeft = kDefaultMargin;
    int m_nMarginTop = kDefaultMargin;
    int m_nMarginBottom = kDefaultMargin;
    CMenuItem* m_pSelect = nullptr;
    int m_nItemsLeft = 0;
    int m_nItemsTop = 0;
};

} // namespace GUI
