// The UI_ functions for lists, fixed lists, combo boxes, buttons, edits,
// progress bars and scroll bars.
#include "scene/GuiScriptFunctions.h"

#include "gui/controls/CCombo.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CFixList.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CItemBar.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CListView.h"
#include "gui/controls/CProgressBar.h"
#include "gui/controls/CScroll.h"
#include "gui/controls/CSkillList.h"
#include "gui/controls/CTextButton.h"
#include "gui/draw/CGuiPic.h"
#include "scene/GuiScriptArgs.h"

using namespace GUI;
using namespace guiscript;

namespace {

// Given as both scales to LoadImage when the picture should fill its control instead of keeping
// its own size.
constexpr float kStretch = 0.0f;
// The highest result a button takes, itself included.
constexpr int kMaxModalResult = 5;

// The list of the id: a list itself, or the inner list of a list view.
CList* ListOf(int id)
{
    // One lookup serves both casts. An unknown id gives null here, and a dynamic_cast of null is
    // null again, so the function needs no check of its own.
    CGuiData* obj = Get(id);
    if (auto* view = dynamic_cast<CListView*>(obj))
        return view->GetList();
    return dynamic_cast<CList*>(obj);
}

// Runs fn on the list of the id: 1, else -1.
template <typename Fn>
int WithList(int id, Fn fn)
{
    // With cannot do this job: the id may name the list view while fn needs the list inside it.
    // Going through ListOf lets a script use either id.
    CList* list = ListOf(id);
    if (!list)
        return kFail;
    fn(*list);
    return kOk;
}

} // namespace

int UI_AddListText(int listId, const char* text)
{
    return WithList(listId, [&](CList& list) { list.Add(text); });
}

int UI_AddListBarText(int listId, const char* text, float fill)
{
    // The bar is filled in before the new row takes it through SetBegin. It is allocated after the
    // list was found, so a bad id creates neither a bar nor a row. Nothing here deletes the bar
    // once the row has it.
    return WithList(listId, [&](CList& list) {
        auto* bar = new CItemBar();
        bar->SetString(text);
        bar->SetScale(fill);
        list.GetItems()->NewItem()->SetBegin(bar);
    });
}

int UI_ListSetItemMargin(int listId, int x, int y)
{
    // The margin belongs to the object behind GetItems, which holds the rows, not to the CList
    // itself. The image margin and the mouse follow switch go the same way.
    return WithList(listId, [&](CList& list) { list.GetItems()->SetItemMargin(x, y); });
}

int UI_ListSetItemImageMargin(int listId, int x, int y)
{
    return WithList(listId, [&](CList& list) { list.GetItems()->SetItemImageMargin(x, y); });
}

int UI_SetListFontColor(int listId, int textColor, int selectColor)
{
    return WithList(listId, [&](CList& list) {
        list.SetFontColor(static_cast<uint32_t>(textColor));
        list.SetSelectColor(static_cast<uint32_t>(selectColor));
    });
}

int UI_SetListIsMouseFollow(int listId, int on)
{
    return WithList(listId, [&](CList& list) { list.GetItems()->SetIsMouseFollow(IsOn(on)); });
}

int UI_SetListRowHeight(int id, int height)
{
    // Three kinds of object are tried in turn, and the first that fits returns. A list view counts
    // as a list here through ListOf. The skill list comes last, so that With supplies the -1 for
    // an id that fits none of them.
    if (CList* list = ListOf(id)) {
        list->SetRowHeight(height);
        return kOk;
    }
    if (auto* fix = Get<CFixList>(id)) {
        fix->SetRowHeight(height);
        return kOk;
    }
    return With<CSkillList>(id, [&](CSkillList& skills) { skills.SetRowHeight(height); });
}

int UI_ListLoadSelectImage(int id, const char* file, int w, int h, int x, int y)
{
    // Stays null when the id is neither a list, a list view nor a skill list, so the one test
    // below covers every wrong id.
    CGuiPic* pic = nullptr;
    if (CList* list = ListOf(id))
        pic = list->GetItems()->GetSelect()->GetSelectImage();
    else if (auto* skills = Get<CSkillList>(id))
        pic = skills->GetSelectImage();
    if (!pic)
        return kFail;
    (void)pic->LoadImage(file, w, h, 0, x, y, 1.0f, 1.0f);
    // The picture was loaded with scales of 1, so it is not stretched to the row, unlike the one
    // UI_LoadListFixSelect loads.
    return kOk;
}

int UI_LoadListItemImage(int listId, const char* file, int w, int h, int x, int y, int drawW, int drawH)
{
    // The region w by h is what is cut from the file; drawW by drawH is the size it is drawn at. A
    // 32 by 32 region with a draw size of 16 by 16 appears at half its size.
    return WithList(listId, [&](CList& list) {
        CGuiPic* pic = list.GetItemImage();
        (void)pic->LoadImage(file, w, h, 0, x, y);
        pic->SetScale(drawW, drawH);
    });
}

int UI_ListViewSetTitle(int viewId, int column, int width, const char* file, int picW, int picH, int x, int y)
{
    // The width goes to both the title row and the rows of the inner list. Setting just one of
    // them would move the headings away from their cells.
    return With<CListView>(viewId, [&](CListView& view) {
        view.GetTitle()->SetColumnWidth(column, width);
        (void)view.GetList()->GetItems()->SetColumnWidth(column, width);
        // A column without a title picture gives null. Its width has been set by then, the file is
        // not read, and the answer is still 1.
        if (CImage* title = view.GetTitleImage(column))
            (void)title->GetImage()->LoadImage(file, picW, picH, 0, x, y);
    });
}

int UI_ListViewSetTitleHeight(int viewId, int height)
{
    return With<CListView>(viewId, [&](CListView& view) { view.SetTitleHeight(height); });
}

int UI_FixListSetMaxNum(int listId, int rows)
{
    // A refused count keeps the rows, which the scripts do not learn.
    return With<CFixList>(listId, [&](CFixList& list) { (void)list.SetMaxNum(rows); });
}

int UI_FixListSetText(int listId, int row, const char* text)
{
    return With<CFixList>(listId, [&](CFixList& list) { list.SetText(row, text); });
}

int UI_FixListSetRowSpace(int listId, int space)
{
    return With<CFixList>(listId, [&](CFixList& list) { list.SetRowSpace(space); });
}

int UI_LoadListFixSelect(int listId, const char* file, int w, int h, int x, int y)
{
    // Both scales are kStretch, so the picture follows the size it is drawn into and w and h only
    // choose the region of the file.
    return With<CFixList>(listId, [&](CFixList& list) {
        (void)list.GetSelectImage()->LoadImage(file, w, h, 0, x, y, kStretch, kStretch);
    });
}

int UI_LoadCheckFixListCheck(int listId, const char* file, int w, int h, int x, int y, const char* unFile, int uw,
                             int uh, int ux, int uy)
{
    // The ticked and the unticked picture come from separate files and regions, and each goes into
    // frame 0 of its own picture object.
    return With<CCheckFixList>(listId, [&](CCheckFixList& list) {
        (void)list.GetCheckImage()->LoadImage(file, w, h, 0, x, y);
        (void)list.GetUnCheckImage()->LoadImage(unFile, uw, uh, 0, ux, uy);
    });
}

int UI_CheckFixListSetCheckMargin(int listId, int x, int y)
{
    return With<CCheckFixList>(listId, [&](CCheckFixList& list) { list.SetCheckMargin(x, y); });
}

int UI_LoadComboImage(int comboId, const char* file, int w, int h, int x, int y, const char* buttonFile, int bw,
                      int bh, int bx, int by, int horizontal)
{
    // The edit and the button each take the size of their picture. With a 120 by 20 edit picture
    // and a 16 by 20 button picture, the edit becomes 120 by 20 and the button 16 by 20. A size
    // set on either of them earlier is replaced.
    return With<CCombo>(comboId, [&](CCombo& combo) {
        CEdit* edit = combo.GetEdit();
        (void)edit->GetImage()->LoadImage(file, w, h, 0, x, y);
        edit->SetSize(w, h);
        CTextButton* button = combo.GetButton();
        (void)button->LoadImage(buttonFile, bw, bh, bx, by, IsOn(horizontal));
        button->SetSize(bw, bh);
    });
}

int UI_ComboSetStyle(int comboId, int style)
{
    return With<CCombo>(comboId, [&](CCombo& combo) { combo.SetStyle(style); });
}

int UI_ComboSetTextColor(int comboId, int color)
{
    // The colour goes to the combo's edit; this call does not touch the text colours of its list.
    return With<CCombo>(comboId, [&](CCombo& combo) { combo.GetEdit()->SetTextColor(static_cast<uint32_t>(color)); });
}

int UI_ButtonSetHint(int buttonId, const char* hint)
{
    return With<CTextButton>(buttonId, [&](CTextButton& button) { button.SetHint(hint); });
}

int UI_SetButtonModalResult(int buttonId, int result)
{
    // Results 0 and 5 are taken; -1 and 6 leave the button's old result in place, and the script
    // still gets 1.
    return With<CTextButton>(buttonId, [&](CTextButton& button) {
        if (result >= 0 && result <= kMaxModalResult)
            button.SetModalResult(result);
    });
}

int UI_SetEditEnterButton(int editId, int buttonId)
{
    // Two ids have to fit, which With cannot check. Both are looked up before anything is set, so
    // a wrong button leaves the edit as it was.
    auto* edit = Get<CEdit>(editId);
    auto* button = Get<CTextButton>(buttonId);
    if (!edit || !button)
        return kFail;
    edit->SetEnterButton(button);
    return kOk;
}

int UI_SetEditCursorColor(int editId, int color)
{
    return With<CEdit>(editId, [&](CEdit& edit) { edit.SetCursorColor(static_cast<uint32_t>(color)); });
}

int UI_SetEditMaxNum(int editId, int bytes)
{
    return With<CEdit>(editId, [&](CEdit& edit) { edit.SetMaxNum(bytes); });
}

int UI_SetEditMaxNumVisible(int editId, int bytes)
{
    return With<CEdit>(editId, [&](CEdit& edit) { edit.SetMaxNumVisible(bytes); });
}

int UI_SetProgressStyle(int barId, int style)
{
    return With<CProgressBar>(barId, [&](CProgressBar& bar) { bar.SetStyle(style); });
}

int UI_SetProgressHintStyle(int barId, int style)
{
    return With<CProgressBar>(barId, [&](CProgressBar& bar) { bar.SetHintStyle(style); });
}

int UI_SetProgressActiveMouse(int barId, int on)
{
    // IsOn would read -1 as on, so the sign is tested here: 1 switches on, 0 switches off, and -1
    // skips the call.
    return With<CProgressBar>(barId, [&](CProgressBar& bar) {
        if (on >= 0)
            bar.SetIsMouseActive(on > 0);
    });
}

int UI_LoadFlashScaleImage(int barId, int flash, const char* file, int frame, int w, int h, int x, int y,
                           float scaleX, float scaleY)
{
    // Strip mode exists on the progress bar, so the class is checked before anything else; for an
    // object of another class no picture is loaded.
    auto* bar = Get<CProgressBar>(barId);
    if (!bar)
        return kFail;
    bar->SetStripMode(flash);
    // The picture goes through the general loader under the same id, and its answer becomes the
    // answer of this function.
    return UI_LoadScaleImage(barId, file, frame, w, h, x, y, scaleX, scaleY);
}

int UI_SetScrollStyle(int scrollId, int style)
{
    // The style is passed on as given; no range is checked here.
    return With<CScroll>(scrollId, [&](CScroll& scroll) { scroll.SetStyle(style); });
}
